/*
 * Binds the payload and reads its last bytes one at a time, stopping at length, so bytes past the
 * end count as zero.
 */
#include "engine/sampler/BitReader.h"

void BitReader::reset (const std::uint8_t* payload, std::uint32_t byteLength) noexcept
{
    data = payload;
    length = byteLength;
    position = 0;
}

std::uint64_t BitReader::tailWord (std::uint64_t byte) const noexcept
{
    std::uint64_t word = 0;
    for (int b = 0; b < 8 && byte + (std::uint64_t) b < length; ++b)
        word |= (std::uint64_t) data[byte + (std::uint64_t) b] << (8 * b);
    return word;
}
