/*
 * Packs 16-bit PCM in blocks of blockFrames frames, giving each channel in each block one bit
 * width just wide enough for its largest magnitude. Each block writes its widths first. Then, for
 * every frame, it writes each channel's magnitude in that width followed by a sign bit. A header
 * with the payload size and layout goes before the bits.
 */
#include "tools/instrument/PackedSampleEncoder.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace
{
class BitWriter
{
public:
    void writeBit (unsigned bit)
    {
        // A new zero byte starts at every eighth bit, and bits fill each byte from its lowest bit
        // upward.
        if (position % 8 == 0)
            bytes.push_back (0);
        if (bit != 0)
            bytes.back() = (std::uint8_t) (bytes.back() | (1u << (position % 8)));
        ++position;
    }

    // Most significant bit first.
    void writeBits (std::uint32_t value, int width)
    {
        for (int b = width - 1; b >= 0; --b)
            writeBit ((value >> b) & 1u);
    }

    std::vector<std::uint8_t> bytes;

private:
    std::uint64_t position = 0;
};

int widthFor (std::uint32_t magnitude)
{
    int width = 0;
    // Counts the bits in the magnitude: 0 gives 0, 5 gives 3 and 32768 gives 16.
    while (width < 31 && (magnitude >> width) != 0)
        ++width;
    return width;
}

void putLittleEndian (std::vector<std::uint8_t>& out, std::uint32_t value, int byteCount)
{
    for (int b = 0; b < byteCount; ++b)
        out.push_back ((std::uint8_t) (value >> (8 * b)));
}
} // namespace

std::vector<std::uint8_t> PackedSampleEncoder::encode (const std::vector<std::int16_t>& interleaved, int channels,
                                                       int blockFrames, int bits)
{
    if (channels < 1 || channels > 2 || blockFrames < 1 || blockFrames > 65535 || interleaved.size() % (size_t) channels != 0)
        throw std::invalid_argument ("PackedSampleEncoder: bad layout");

    const size_t frames = interleaved.size() / (size_t) channels;
    // Rounds up, so a trailing partial block is written in full, with frames past the end read as
    // 0.
    const size_t blocks = (frames + (size_t) blockFrames - 1) / (size_t) blockFrames;
    auto valueAt = [&] (size_t frame, int channel) -> std::int32_t
    { return frame < frames ? interleaved[frame * (size_t) channels + (size_t) channel] : 0; };

    BitWriter writer;
    for (size_t block = 0; block < blocks; ++block)
    {
        const size_t first = block * (size_t) blockFrames;
        int widths[2] = { 0, 0 };
        // A block holding 3, -5 and 2 on one channel gets width 3, from the 5.
        for (int c = 0; c < channels; ++c)
            for (size_t f = first; f < first + (size_t) blockFrames; ++f)
                widths[c] = std::max (widths[c], widthFor ((std::uint32_t) std::abs (valueAt (f, c))));

        for (int c = 0; c < channels; ++c)
            writer.writeBits ((std::uint32_t) widths[c], 5);

        for (size_t f = first; f < first + (size_t) blockFrames; ++f)
            for (int c = 0; c < channels; ++c)
            {
                const std::int32_t value = valueAt (f, c);
                // With width 3, -5 goes out as 101 and then sign 1. In a silent block the width is
                // 0, so only the sign bits are written.
                writer.writeBits ((std::uint32_t) std::abs (value), widths[c]);
                writer.writeBit (value < 0 ? 1u : 0u);
            }
    }

    std::vector<std::uint8_t> file { 'v', 'm', 'v', 'q' };
    // After the magic come the payload byte count and frame count in 4 bytes each, the block size
    // in 2, and channels and bits in 1 each, all little-endian.
    putLittleEndian (file, (std::uint32_t) writer.bytes.size(), 4);
    putLittleEndian (file, (std::uint32_t) frames, 4);
    putLittleEndian (file, (std::uint32_t) blockFrames, 2);
    putLittleEndian (file, (std::uint32_t) channels, 1);
    putLittleEndian (file, (std::uint32_t) bits, 1);
    file.insert (file.end(), writer.bytes.begin(), writer.bytes.end());
    return file;
}
