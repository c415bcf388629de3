/*
 * Builds a whole WAV file in memory and writes it to disk in one call. ByteSink packs
 * four-character tags and little-endian integers. write fills in the 44-byte header from the left
 * channel's frame count and the bit depth, then interleaves left and right samples.
 */
#include "tools/rooms/StereoWavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace
{
constexpr int numChannels = 2;

class ByteSink
{
public:
    void text (const char* fourCharacters) { bytes.insert (bytes.end(), fourCharacters, fourCharacters + 4); }

    void little (std::uint32_t value, int numBytes)
    {
        for (int b = 0; b < numBytes; ++b)
            bytes.push_back ((char) ((value >> (8 * b)) & 0xff));
    }

    std::vector<char> bytes;
};
} // namespace

StereoWavWriter::StereoWavWriter (int rate, int bits) : sampleRate (rate), bitsPerSample (bits)
{
}

bool StereoWavWriter::write (const std::string& path, const StereoImpulse& impulse) const
{
    const int bytesPerSample = bitsPerSample / 8;
    const int blockAlign = numChannels * bytesPerSample;
    const auto frames = (std::uint32_t) impulse.left.size();
    const std::uint32_t dataSize = frames * (std::uint32_t) blockAlign;
    // For 16 bits this is 32767 and for 24 bits 8388607; clamping to plus or minus fullScale maps
    // -1.0 to -32767, not -32768.
    const double fullScale = (double) ((1 << (bitsPerSample - 1)) - 1);

    ByteSink sink;
    sink.text ("RIFF");
    // The RIFF size counts everything after these eight bytes: the 36 header bytes that follow
    // plus the samples.
    sink.little (36 + dataSize, 4);
    sink.text ("WAVE");
    sink.text ("fmt ");
    sink.little (16, 4);
    sink.little (1, 2); // integer PCM
    sink.little (numChannels, 2);
    sink.little ((std::uint32_t) sampleRate, 4);
    sink.little ((std::uint32_t) (sampleRate * blockAlign), 4);
    sink.little ((std::uint32_t) blockAlign, 2);
    sink.little ((std::uint32_t) bitsPerSample, 2);
    sink.text ("data");
    sink.little (dataSize, 4);

    for (std::uint32_t i = 0; i < frames; ++i)
        for (const auto* channel : { &impulse.left, &impulse.right })
        {
            const double clamped = std::clamp ((*channel)[i] * fullScale, -fullScale, fullScale);
            // Casting through int32_t keeps two's complement, so taking the low bytes writes
            // negative samples correctly, e.g. -1 as FF FF in 16 bits.
            sink.little ((std::uint32_t) (std::int32_t) std::lround (clamped), bytesPerSample);
        }

    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (sink.bytes.data(), (std::streamsize) sink.bytes.size());
    // False if the file could not be opened or written.
    return static_cast<bool> (out);
}
