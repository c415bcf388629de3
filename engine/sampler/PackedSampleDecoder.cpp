#include "engine/sampler/PackedSampleDecoder.h"

#include <algorithm>
#include <cmath>

namespace
{
std::uint32_t readLittleEndian (const std::uint8_t* p, int byteCount) noexcept
{
    std::uint32_t value = 0;
    for (int b = byteCount - 1; b >= 0; --b)
        value = (value << 8) | p[b];
    return value;
}

float scaleFor (int bits) noexcept
{
    return (float) std::ldexp (1.0, bits - 1) - 1.0f;
}
} // namespace

PackedSampleDecoder::Header PackedSampleDecoder::Header::read (const std::uint8_t* sample) noexcept
{
    Header h;
    h.payloadBytes = readLittleEndian (sample + 4, 4);
    h.frames = readLittleEndian (sample + 8, 4);
    h.blockFrames = (std::uint16_t) readLittleEndian (sample + 12, 2);
    h.channels = sample[14];
    h.bits = sample[15];
    return h;
}

bool PackedSampleDecoder::canDecode (const std::uint8_t* sample, std::uint32_t sampleBytes) noexcept
{
    if (sample == nullptr || sampleBytes < (std::uint32_t) headerBytes)
        return false;

    const auto h = Header::read (sample);
    if (h.payloadBytes > sampleBytes - (std::uint32_t) headerBytes || h.blockFrames == 0
        || h.channels == 0 || h.channels > maxChannels || h.bits < 2 || h.frames > 0x7fffffffu)
        return false;

    // Walk the block headers, counting the bits that decoding all frames consumes.
    BitReader widthReader;
    widthReader.reset (sample + headerBytes, h.payloadBytes);
    const std::uint64_t availableBits = (std::uint64_t) h.payloadBytes * 8;
    std::uint64_t neededBits = 0;

    for (std::uint32_t first = 0; first < h.frames; first += h.blockFrames)
    {
        const std::uint64_t framesInBlock = std::min<std::uint64_t> (h.blockFrames, (std::uint64_t) h.frames - first);
        std::uint64_t bitsPerFrame = 0;
        neededBits += 5u * h.channels;
        if (neededBits > availableBits)
            return false;

        for (int c = 0; c < h.channels; ++c)
            bitsPerFrame += (std::uint64_t) widthReader.readWidth() + 1;
        neededBits += framesInBlock * bitsPerFrame;
        if (neededBits > availableBits)
            return false;

        const std::uint64_t bitsToNextBlock = (std::uint64_t) h.blockFrames * bitsPerFrame;
        for (std::uint64_t skipped = 0; skipped < bitsToNextBlock && widthReader.position < availableBits; skipped += 32)
            widthReader.readBits ((int) std::min<std::uint64_t> (32, bitsToNextBlock - skipped));
    }
    return true;
}

void PackedSampleDecoder::start (const std::uint8_t* sample) noexcept
{
    header = Header::read (sample);
    payload = sample + headerBytes;
    reader.reset (payload, header.payloadBytes);
    frameCount = 0;
    framesLeftInBlock = 0;
    channels = std::min<int> (header.channels, maxChannels);
    scale = scaleFor (header.bits);
}
