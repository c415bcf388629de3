#pragma once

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
