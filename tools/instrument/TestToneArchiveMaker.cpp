// Writes a stand-in instrument archive of generated test tones: twelve keysets, one per pad,
// each with four short decaying sine tones of the pad's own pitch, louder from file to file.
// Even pads are mono, odd pads stereo; every tone is 16-bit with 32-frame blocks.
//
// usage: plim_make_test_tone_archive <output file>

#include "tools/instrument/InstrumentArchiveWriter.h"
#include "tools/instrument/PackedSampleEncoder.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int numPads = 12;
constexpr int tonesPerPad = 4;
constexpr int toneFrames = 6000;
constexpr double sampleRate = 44100.0;
constexpr double decaySeconds = 0.03;
constexpr double pi = 3.14159265358979323846;

std::string twoDigits (int n)
{
    return (n < 10 ? "0" : "") + std::to_string (n);
}

std::string stemFor (int pad)
{
    return "S_TONE" + twoDigits (pad);
}

// A decaying sine, 1/4 .. 4/4 of almost full scale; the right side of a stereo tone is a
// fifth above the left so the two channels differ.
std::vector<std::int16_t> makeTone (int pad, int k, int channels)
{
    const double frequency = 220.0 * std::pow (2.0, pad / 12.0);
    const double peak = 30000.0 * k / tonesPerPad;
    std::vector<std::int16_t> samples;
    samples.reserve ((size_t) toneFrames * (size_t) channels);

    for (int frame = 0; frame < toneFrames; ++frame)
    {
        const double t = frame / sampleRate;
        const double envelope = peak * std::exp (-t / decaySeconds);
        for (int c = 0; c < channels; ++c)
        {
            const double f = c == 0 ? frequency : frequency * 1.5;
            samples.push_back ((std::int16_t) std::lround (envelope * std::sin (2.0 * pi * f * t)));
        }
    }
    return samples;
}

std::string describeInstrument()
{
    std::ostringstream json;
    json << "{\n  \"instrument_name\": \"Test tones\",\n  \"author\": \"Plim\",\n  \"keysets\": [\n";
    for (int pad = 0; pad < numPads; ++pad)
        json << "    { \"title\": \"Tone " << pad + 1 << "\", \"path\": \"TONES/" << stemFor (pad)
             << "\", \"midi_key\": " << pad << ", \"overlap\": 4.0 }" << (pad + 1 < numPads ? "," : "") << "\n";
    json << "  ]\n}\n";
    return json.str();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: plim_make_test_tone_archive <output file>\n";
        return 2;
    }

    InstrumentArchiveWriter archive;
    for (int pad = 0; pad < numPads; ++pad)
    {
        const int channels = pad % 2 == 0 ? 1 : 2;
        for (int k = 1; k <= tonesPerPad; ++k)
            archive.addFile (stemFor (pad) + twoDigits (k) + ".mpk",
                             PackedSampleEncoder::encode (makeTone (pad, k, channels), channels));
    }

    const std::string description = describeInstrument();
    archive.addFile ("instrument.json", std::vector<std::uint8_t> (description.begin(), description.end()));

    const auto bytes = archive.write();
    std::ofstream out (argv[1], std::ios::binary | std::ios::trunc);
    out.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
    return out ? 0 : 1;
}
