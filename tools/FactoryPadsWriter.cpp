// Writes the factory pad settings block: nine arrays of 128 little-endian 4-byte values
// (bus, pan, gain, dynamics, pitch, velocity floor, room send, reverb send, reserved).
//
// usage: plim_make_factory_pads <output file>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

namespace
{
// Every array holds the same 128 entry indices, and entry i of each array is written from the same
// row.
constexpr int numEntries = 128;
constexpr int numArrays = 9;

// The six values that vary per pad; bus, velocity floor and the reserved slot are constants
// written in main.
struct PadRow
{
    float pan, gain, dynamics, pitch, roomSend, reverbSend;
};

// The voicing of the twelve pads, in the sampler's working units.
constexpr PadRow factoryPads[12] = {
    { 0.5454543f, 0.78636384f, 2.6863642f, 1.0f, 0.609092f, 0.081818186f },
    { 0.5f, 0.63181823f, 3.5772722f, 1.0f, 1.2272735f, 0.42727277f },
    { 0.5681821f, 0.7f, 2.7181811f, 1.0f, 1.1909096f, 0.35454547f },
    { 0.59545445f, 0.7f, 1.9863638f, 1.0f, 1.2181826f, 0.3363637f },
    { 0.35909122f, 0.6454546f, 2.7500005f, 1.0f, 0.9727271f, 0.30909085f },
    { 0.39090902f, 0.62272733f, 2.590909f, 0.8909091f, 0.99090934f, 0.4636362f },
    { 0.3363638f, 0.3090912f, 3.3863628f, 1.0636363f, 1.1999998f, 0.0727272f },
    { 0.7181816f, 0.7f, 2.8136363f, 1.0272727f, 0.8454542f, 0.25454548f },
    { 0.69090897f, 0.6818182f, 2.6227279f, 1.0f, 1.2909087f, 0.099999994f },
    { 0.34090924f, 0.7f, 3.6090927f, 1.0f, 1.1727265f, 0.36363643f },
    { 0.5f, 0.61363643f, 2.8454552f, 1.1090906f, 1.2636364f, 0.09090909f },
    { 0.5f, 0.7f, 3.0045469f, 0.8909092f, 1.0545452f, 0.15454556f },
};

// The voicing written for entries 12 to 127, which the table does not cover.
constexpr PadRow unusedEntry { 0.5f, 0.7f, 1.0f, 1.0f, 0.0f, 0.0f };

void putWord (std::vector<unsigned char>& block, int array, int entry, std::uint32_t word)
{
    // Arrays are laid out one after another: array 2, entry 5 starts at byte (2 * 128 + 5) * 4 =
    // 1044.
    const size_t offset = (size_t) (array * numEntries + entry) * 4;
    // Bytes go out least significant first, so the block is little-endian on any host.
    for (int b = 0; b < 4; ++b)
        block[offset + (size_t) b] = (unsigned char) (word >> (8 * b));
}

void putFloat (std::vector<unsigned char>& block, int array, int entry, float value)
{
    std::uint32_t word;
    // memcpy copies the float's bit pattern into the word without converting its value.
    std::memcpy (&word, &value, sizeof (word));
    putWord (block, array, entry, word);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: plim_make_factory_pads <output file>\n";
        // Exit codes are 2 for wrong usage, 1 for a failed write and 0 for success.
        return 2;
    }

    // 9 * 128 * 4 = 4608 bytes, zero-filled.
    std::vector<unsigned char> block ((size_t) numArrays * numEntries * 4);
    for (int entry = 0; entry < numEntries; ++entry)
    {
        const PadRow& row = entry < 12 ? factoryPads[entry] : unusedEntry;
        // The bus is 0 for every entry.
        putWord (block, 0, entry, 0);
        putFloat (block, 1, entry, row.pan);
        putFloat (block, 2, entry, row.gain);
        putFloat (block, 3, entry, row.dynamics);
        putFloat (block, 4, entry, row.pitch);
        // The velocity floor of 0.01, and below it the reserved slot of 1.0, go to every entry,
        // pad or not.
        putFloat (block, 5, entry, 0.01f);
        putFloat (block, 6, entry, row.roomSend);
        putFloat (block, 7, entry, row.reverbSend);
        putFloat (block, 8, entry, 1.0f);
    }

    // trunc replaces any existing file.
    std::ofstream out (argv[1], std::ios::binary | std::ios::trunc);
    out.write (reinterpret_cast<const char*> (block.data()), (std::streamsize) block.size());
    // The stream's state covers both a failed open and a failed write.
    return out ? 0 : 1;
}
