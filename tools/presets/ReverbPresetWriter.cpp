// Writes the six stored reverb characters: 26 little-endian float32 settings, each
// normalised to 0..1, followed by one 32-bit word the plug-in does not read.
//
// usage: plim_make_reverb_presets <output folder>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace
{
// Each row must hold exactly this many values; at four bytes per value plus the trailing word,
// every file comes out at 26 × 4 + 4 = 108 bytes.
constexpr int numSettings = 26;

// One output file: the name it gets inside the output folder, its settings in table order, and the
// word written after them.
struct StoredPreset
{
    const char* fileName;
    float settings[numSettings];
    std::uint32_t trailingWord;
};

// Rows in the reverb-setting table's order: pre-delay, pre EQ (bypass, type, frequency, Q,
// gain), post EQ (the same five), decay, damping, diffusion, spread, modulation rate and
// depth, reverb type, early/late mix, dry, wet, ducker (on, threshold, attack, release), bypass.
constexpr StoredPreset presets[] = {
    { "normal.drp",
      { 0.011111111f, 0.0f, 0.75f, 0.0349606f, 0.12820515f, 0.58461475f, 0.0f, 0.75f, 0.18269138f,
        0.1923077f, 0.42307717f, 0.05860265f, 0.7678155f, 0.83249956f, 0.86837447f, 0.17875007f,
        0.30037498f, 0.5f, 0.6625001f, 1.0f, 1.0f, 0.0f, 0.81757796f, 0.011434681f, 0.018181741f, 0.0f },
      1 },
    { "dark.drp",
      { 0.044366427f, 0.0f, 0.75f, 0.10258443f, 0.12820515f, 0.35384536f, 0.0f, 0.5f, 0.019802926f,
        0.1923077f, 0.6282056f, 0.046471372f, 0.5166025f, 0.6862496f, 0.71087444f, 0.17875007f,
        0.30037498f, 1.0f, 0.75250006f, 0.8087497f, 1.0f, 0.0f, 0.81757796f, 0.011434681f, 0.018181741f, 0.0f },
      0 },
    { "bright.drp",
      { 0.011111111f, 0.0f, 0.75f, 0.04234213f, 0.1538463f, 0.6871788f, 0.0f, 0.5f, 0.08079645f,
        0.038461566f, 0.6923083f, 0.03707944f, 1.0f, 0.5962496f, 0.86837447f, 0.17875007f,
        0.09787496f, 0.0f, 0.7974998f, 1.0f, 1.0f, 0.0f, 0.81757796f, 0.011434681f, 0.018181741f, 0.0f },
      0 },
    { "cold.drp",
      { 0.027222224f, 0.0f, 0.25f, 0.006827474f, 0.24358988f, 0.15384616f, 0.0f, 0.75f, 0.025683153f,
        0.14102565f, 0.71794933f, 0.06229659f, 0.76781434f, 0.9437501f, 0.77625024f, 0.16750008f,
        0.089999996f, 0.0f, 0.7299999f, 1.0f, 1.0f, 0.0f, 0.81757796f, 0.011434681f, 0.018181741f, 0.0f },
      0 },
    { "warm.drp",
      { 0.027222224f, 0.0f, 0.5f, 0.011101259f, 0.25641057f, 0.37179473f, 0.0f, 0.5f, 0.031160386f,
        0.06410265f, 0.7051291f, 0.051517382f, 0.51660156f, 0.6849998f, 0.8887502f, 0.16750008f,
        0.089999996f, 0.0f, 0.73000026f, 1.0f, 0.6287499f, 0.0f, 0.81757796f, 0.011434681f, 0.018181741f, 0.0f },
      0 },
    { "boomy.drp",
      { 0.005f, 0.0f, 0.75f, 0.003200523f, 0.6538465f, 0.6358964f, 0.0f, 0.5f, 0.07829045f,
        0.038461566f, 0.69230825f, 0.12680188f, 0.40959975f, 0.8099999f, 0.86837447f, 0.17875007f,
        0.09787496f, 0.0f, 0.67375f, 0.31499997f, 1.0f, 0.0f, 0.81757796f, 0.011434681f, 0.018181741f, 0.0f },
      1 },
};

// Splits the word with shifts, least significant byte first, so the output is little-endian
// whatever the host's byte order; 1 is written as 01 00 00 00.
void writeWord (std::ofstream& out, std::uint32_t word)
{
    const char bytes[4] = { (char) (word & 0xff), (char) ((word >> 8) & 0xff), (char) ((word >> 16) & 0xff),
                            (char) (word >> 24) };
    out.write (bytes, 4);
}

bool writePreset (const std::string& folder, const StoredPreset& preset)
{
    // Truncation replaces any earlier file of that name; if the path cannot be opened, the stream
    // is left failed, the writes below do nothing, and only the final check reports it.
    std::ofstream out (folder + "/" + preset.fileName, std::ios::binary | std::ios::trunc);
    for (float value : preset.settings)
    {
        std::uint32_t word;
        // Copies the float's bit pattern into an integer, and writeWord then sets the byte order,
        // so the file holds the exact float32 values from the table.
        std::memcpy (&word, &value, sizeof (word));
        writeWord (out, word);
    }
    writeWord (out, preset.trailingWord);
    // True only if the open and every write left the stream in a good state.
    return static_cast<bool> (out);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: plim_make_reverb_presets <output folder>\n";
        return 2;
    }

    // Presets are written in table order, and the run stops at the first failure with exit code 1,
    // so files written before it stay on disk.
    for (const auto& preset : presets)
        if (! writePreset (argv[1], preset))
        {
            std::cerr << "cannot write " << preset.fileName << "\n";
            return 1;
        }

    return 0;
}
