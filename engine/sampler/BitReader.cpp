#include "engine/sampler/BitReader.h"

namespace
{
// Eight payload bytes as one word in stream order: stream bit 0 lands in the top bit.
std::uint64_t loadInStreamOrder (const std::uint8_t* p) noexcept
{
    std::uint64_t word = 0;
    for (int b = 0; b < 8; ++b)
        word = (word << 8) | p[b];

    word = ((word >> 1) & 0x5555555555555555ull) | ((word & 0x5555555555555555ull) << 1);
    word = ((word >> 2) & 0x3333333333333333ull) | ((word & 0x3333333333333333ull) << 2);
    word = ((word >> 4) & 0x0f0f0f0f0f0f0f0full) | ((word & 0x0f0f0f0f0f0f0f0full) << 4);
    return word;
}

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

void BitReader::refill() noexcept
{
    if ((std::uint64_t) nextByte + 8 <= length)
    {
        cache |= loadInStreamOrder (data + nextByte) >> cachedBits;
        const int wholeBytes = (64 - cachedBits) / 8;
        nextByte += (std::uint32_t) wholeBytes;
        cachedBits += 8 * wholeBytes;
        return;
    }

    while (cachedBits <= 56 && nextByte < length)
    {
        cache |= reversedByte (data[nextByte++]) << (56 - cachedBits);
        cachedBits += 8;
    }
}
