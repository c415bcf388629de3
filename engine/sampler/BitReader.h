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

        const auto value = reversed (bitsFrom (position)) >> (32 - count);
        position += (std::uint64_t) count;
        return value;
    }

    void skipBits (std::uint64_t count) noexcept { position += count; }

    // True when the 8 bytes from the one holding `bit` lie inside the payload; then so do
    // those of every earlier bit.
    bool wholeWordAt (std::uint64_t bit) const noexcept { return (bit >> 3) + 8 <= length; }

    // The stream bits from `bit` on, at least 57 of them, in stream order from the least
    // significant bit up (a value's first bit lands lowest), for a bit whose whole word lies
    // inside the payload.
    std::uint64_t wordFrom (std::uint64_t bit) const noexcept
    {
        return littleEndianWord (data + (bit >> 3)) >> (bit & 7);
    }

private:
    // The 32 stream bits from `bit` on, ordered as in wordFrom.
    std::uint32_t bitsFrom (std::uint64_t bit) const noexcept
    {
        return (std::uint32_t) (wholeWordAt (bit) ? wordFrom (bit) : tailWord (bit >> 3) >> (bit & 7));
    }

    static std::uint32_t reversed (std::uint32_t x) noexcept
    {
        x = ((x >> 1) & 0x55555555u) | ((x & 0x55555555u) << 1);
        x = ((x >> 2) & 0x33333333u) | ((x & 0x33333333u) << 2);
        x = ((x >> 4) & 0x0f0f0f0fu) | ((x & 0x0f0f0f0fu) << 4);
        x = ((x >> 8) & 0x00ff00ffu) | ((x & 0x00ff00ffu) << 8);
        return (x >> 16) | (x << 16);
    }

    // Written out byte by byte so that it compiles to a single load on little-endian machines.
    static std::uint64_t littleEndianWord (const std::uint8_t* p) noexcept
    {
        return (std::uint64_t) p[0] | (std::uint64_t) p[1] << 8 | (std::uint64_t) p[2] << 16
               | (std::uint64_t) p[3] << 24 | (std::uint64_t) p[4] << 32 | (std::uint64_t) p[5] << 40
               | (std::uint64_t) p[6] << 48 | (std::uint64_t) p[7] << 56;
    }

    // The payload's last bytes from `byte` on, zeros beyond them.
    std::uint64_t tailWord (std::uint64_t byte) const noexcept;
};
