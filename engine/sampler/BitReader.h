#pragma once

#include <cstdint>

// Reads a PackedSample payload as one bit stream: stream bit k is bit (k mod 8) of byte
// (k div 8), least significant bit first; values made of several bits are read most
// significant bit first. Bits are fetched from memory in bulk but never from beyond the
// payload: past its end the reader yields zeros.
class BitReader
{
public:
    const std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    std::uint64_t position = 0;

    void reset (const std::uint8_t* payload, std::uint32_t byteLength) noexcept;

    int readBit() noexcept { return (int) readBits (1); }
    int readWidth() noexcept { return (int) readBits (5); }

    // count 0 .. 32 bits, the first one read becoming the most significant.
    std::uint32_t readBits (int count) noexcept
    {
        if (count <= 0)
            return 0;
        if (cachedBits < count)
        {
            if ((std::uint64_t) nextByte + 8 <= length)
                refillWord();
            else
                refillTail();
        }

        const auto value = (std::uint32_t) (cache >> (64 - count));
        cache <<= count;
        cachedBits = cachedBits > count ? cachedBits - count : 0;
        position += (std::uint64_t) count;
        return value;
    }

private:
    // The upcoming stream bits, the next one in the top bit. Only the top cachedBits are
    // counted; any bits below them are already the stream's true next bits.
    std::uint64_t cache = 0;
    int cachedBits = 0;
    std::uint32_t nextByte = 0;

    // Tops the cache up with the next whole bytes from an 8-byte load.
    void refillWord() noexcept
    {
        cache |= loadInStreamOrder (data + nextByte) >> cachedBits;
        const int wholeBytes = (64 - cachedBits) / 8;
        nextByte += (std::uint32_t) wholeBytes;
        cachedBits += 8 * wholeBytes;
    }

    // Near the end of the payload: byte by byte, up to its last byte.
    void refillTail() noexcept;

    // Eight payload bytes as one word in stream order: stream bit 0 lands in the top bit.
    static std::uint64_t loadInStreamOrder (const std::uint8_t* p) noexcept
    {
        std::uint64_t word = 0;
        for (int b = 0; b < 8; ++b)
            word = (word << 8) | p[b];

        word = ((word >> 1) & 0x5555555555555555ull) | ((word & 0x5555555555555555ull) << 1);
        word = ((word >> 2) & 0x3333333333333333ull) | ((word & 0x3333333333333333ull) << 2);
        word = ((word >> 4) & 0x0f0f0f0f0f0f0f0full) | ((word & 0x0f0f0f0f0f0f0f0full) << 4);
        return word;
    }
};
