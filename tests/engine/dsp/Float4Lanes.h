#pragma once

#include "engine/dsp/Float4Ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

// Lane access, bit patterns and impulse responses for comparing Float4 results exactly.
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

// Lane 0 of a block's output for a unit impulse at tick 0 followed by silence.
template <typename Block>
std::vector<float> impulseResponse (Block& block, int ticks)
{
    std::vector<float> out;
    for (int t = 0; t < ticks; ++t)
        out.push_back (lane0 (block.tick (splat (t == 0 ? 1.0f : 0.0f))));
    return out;
}

// A block run in place over the signal, in blocks of blockSize, must equal ticking a twin one
// sample at a time, bit for bit.
template <typename Block>
void expectBlockRunEqualsTickByTick (Block& run, Block& twin, std::vector<Float4> signal, int blockSize)
{
    std::vector<Float4> expected;
    for (const Float4& x : signal)
        expected.push_back (twin.tick (x));

    for (size_t first = 0; first < signal.size(); first += (size_t) blockSize)
        run.tickBlock (signal.data() + first, signal.data() + first, (int) std::min (signal.size() - first, (size_t) blockSize));

    for (size_t t = 0; t < signal.size(); ++t)
        ASSERT_EQ (lanesOf (signal[t]), lanesOf (expected[t])) << "tick " << t;
}
