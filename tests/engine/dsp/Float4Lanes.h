#pragma once

#include "engine/dsp/Float4Ops.h"

#include <array>
#include <cstdint>
#include <cstring>

// Lane access and bit patterns for comparing Float4 results exactly.
inline std::array<float, 4> lanesOf (Float4 a)
{
    std::array<float, 4> lanes;
    _mm_storeu_ps (lanes.data(), a.v);
    return lanes;
}

inline std::uint32_t bitsOf (float x)
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

inline std::array<float, 4> splatLanes (float x)
{
    return { x, x, x, x };
}
