/*
 * Tests AllpassDelay, which processes the four lanes of a Float4 at once, each with its own delay
 * and allpass gain. The Float4Lanes helpers convert between Float4 and per-lane arrays. The tests
 * cover the impulse response shape, energy preservation, a zero delay, clear, a line that was
 * never sized, and in-place block runs against single ticks.
 */
#include "engine/dsp/AllpassDelay.h"
#include "tests/engine/dsp/Float4Lanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Lane j of the block's output for a unit impulse at tick 0, over the given ticks.
std::vector<std::array<float, 4>> laneResponses (AllpassDelay& line, int ticks)
{
    // Every lane gets 1 at tick 0 and 0 after that.
    std::vector<std::array<float, 4>> out;
    for (int t = 0; t < ticks; ++t)
        out.push_back (lanesOf (line.tick (splat (t == 0 ? 1.0f : 0.0f))));
    return out;
}
} // namespace

TEST (AllpassDelay, ImpulseResponseIsTheSchroederAllpassOfEachLane)
{
    AllpassDelay line;
    line.resize (64);
    line.setDelay (make4 (3.0f, 5.0f, 7.0f, 11.0f));
    line.allpassGain = make4 (-0.6f, 0.6f, 0.5f, -0.707f);

    const auto out = laneResponses (line, 40);
    const int delays[4] = { 3, 5, 7, 11 };
    const float gains[4] = { -0.6f, 0.6f, 0.5f, -0.707f };

    for (int lane = 0; lane < 4; ++lane)
    {
        const float g = gains[lane];
        const int d = delays[lane];
        // For lane 0 (g = -0.6, d = 3): out[0] = 0.6, out[3] = 1 - 0.36 = 0.64, out[6] = -0.6 ×
        // 0.64 = -0.384.
        EXPECT_FLOAT_EQ (out[0][(size_t) lane], -g);
        EXPECT_FLOAT_EQ (out[(size_t) d][(size_t) lane], 1.0f - g * g);
        EXPECT_FLOAT_EQ (out[(size_t) (2 * d)][(size_t) lane], g * (1.0f - g * g));
        // Tick 1 comes before the shortest delay of 3, so every lane is 0 there.
        EXPECT_EQ (out[1][(size_t) lane], 0.0f);
    }
}

TEST (AllpassDelay, PassesAllTheEnergyOfAnImpulse)
{
    AllpassDelay line;
    line.resize (256);
    line.setDelay (make4 (12.0f, 40.0f, 7.0f, 23.0f));
    line.allpassGain = make4 (-0.707f, 0.707f, 0.5f, -0.6f);

    // An allpass passes all the energy of an impulse, so the squared response sums to 1; 20000
    // ticks let tails with |g| ≤ 0.707 decay fully.
    double energy[4] = {};
    for (const auto& frame : laneResponses (line, 20000))
        for (int lane = 0; lane < 4; ++lane)
            energy[lane] += (double) frame[(size_t) lane] * frame[(size_t) lane];

    for (int lane = 0; lane < 4; ++lane)
        EXPECT_NEAR (energy[lane], 1.0, 1.0e-4) << lane;
}

TEST (AllpassDelay, LaneWithoutDelayUsesTheInputItself)
{
    AllpassDelay line;
    line.resize (16);
    // Only lane 0 has zero delay; the others use 4.
    line.setDelay (make4 (0.0f, 4.0f, 4.0f, 4.0f));
    line.allpassGain = splat (0.5f);

    // v = x, w = x + g x, out = x - g w = x (1 - g - g^2).
    EXPECT_FLOAT_EQ (lanesOf (line.tick (splat (2.0f)))[0], 2.0f * (1.0f - 0.5f - 0.25f));
}

TEST (AllpassDelay, ClearSilencesTheLine)
{
    AllpassDelay line;
    line.resize (16);
    line.setDelay (splat (4.0f));
    line.allpassGain = splat (0.5f);
    // One tick leaves something in the line before it is cleared.
    line.tick (splat (1.0f));

    line.clear();

    for (int t = 0; t < 20; ++t)
        EXPECT_EQ (lanesOf (line.tick (float4Zero)), splatLanes (0.0f)) << t;
}

TEST (AllpassDelay, WithoutFramesTicksSilence)
{
    AllpassDelay line;
    // Without resize the line has no frames and every lane outputs 0.
    EXPECT_EQ (lanesOf (line.tick (splat (1.0f))), splatLanes (0.0f));
}

// A block run in place over several wraps of the line must equal ticking one sample at a time.
TEST (AllpassDelay, BlockRunInPlaceEqualsTickByTick)
{
    AllpassDelay run, reference;
    for (AllpassDelay* line : { &run, &reference })
    {
        // 13 frames with delays of 0, 1, 4.5 and 12.25 (the last close to the size) bring in
        // fractional delays, and 100 samples wrap the line several times.
        line->resize (13);
        line->setDelay (make4 (0.0f, 1.0f, 4.5f, 12.25f));
        line->allpassGain = make4 (-0.6f, 0.6f, 0.5f, -0.707f);
    }

    std::vector<Float4> signal (100);
    for (int t = 0; t < 100; ++t)
        signal[(size_t) t] = make4 (std::sin (0.4f * t), t == 0 ? 1.0f : 0.0f, 0.25f, -0.01f * t);

    expectBlockRunEqualsTickByTick (run, reference, signal, 60);
}
