#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

// Equality of two values' bits: tells a state that silence leaves unchanged from one that
// only compares equal (0 and -0, or NaN that never equals itself).
template <typename T>
bool bitwiseEqual (const T& a, const T& b) noexcept
{
    static_assert (std::is_trivially_copyable_v<T>);
    return std::memcmp (&a, &b, sizeof (T)) == 0;
}

// Whether every sample is +0 to the bit: a -0 counts as signal, since it can leave another sign
// in a filter's history than silence would.
inline bool allBitsZero (const float* x, int n) noexcept
{
    std::uint32_t bits = 0;
    for (int i = 0; i < n; ++i)
    {
        std::uint32_t sample;
        std::memcpy (&sample, x + i, sizeof sample);
        bits |= sample;
    }
    return bits == 0;
}
