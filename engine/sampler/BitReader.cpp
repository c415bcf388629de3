#include "engine/sampler/BitReader.h"

namespace
{
std::uint64_t reversedByte (std::uint8_t byte) noexcept
{
    std::uint32_t b = byte;
    b = ((b >> 1) & 0x55u) | ((b & 0x55u) << 1);
    b = ((b >> 2) & 0x33u) | ((b & 0x33u) << 2);
    b = ((b >> 4) & 0x0fu) | ((b & 0x0fu) << 4);
    return b;
}
} // namespace

void BitReader::reset (const std::uint8_t* payload, std::uint32_t byteLength) noexcept
{
    data = payload;
    length = byteLength;
    position = 0;
    cache = 0;
    cachedBits = 0;
    nextByte = 0;
}

void BitReader::refillTail() noexcept
{
    while (cachedBits <= 56 && nextByte < length)
    {
        cache |= reversedByte (data[nextByte++]) << (56 - cachedBits);
        cachedBits += 8;
    }
}
