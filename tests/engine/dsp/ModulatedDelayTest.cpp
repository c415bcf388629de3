#include "engine/dsp/ModulatedDelay.h"
#include "tests/engine/dsp/Float4Lanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// With the LFO standing at 0.5, the output read sits depth / 2 samples behind the loop's read,
// which is taken at the whole part of the delay only.
TEST (ModulatedDelay, OutputReadsTheLoopAtTheWholeDelayPlusTheModulation)
{
    struct Case
    {
        float delay, depth;
        std::vector<float> expected;
    };
    const Case table[] = {
        { 3.5f, 0.0f, { 0, 0, 0, 1, 0, 0, 0 } },
        { 3.0f, 4.0f, { 0, 0, 0, 0, 0, 1, 0 } },
        { 3.0f, 3.0f, { 0, 0, 0, 0, 0.5f, 0.5f, 0 } },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (::testing::Message() << row.delay << ", depth " << row.depth);
        ModulatedDelay line;
        line.resize (64);
        line.setDelay (splat (row.delay));
        line.setDepth (splat (row.depth));
        EXPECT_EQ (impulseResponse (line, 7), row.expected);
    }
}

TEST (ModulatedDelay, InputEntersTheLoopUnscaledAndRecirculatesByTheGain)
{
    ModulatedDelay line;
    line.resize (64);
    line.setDelay (splat (4.0f));
    line.gain = splat (0.5f);

    const auto out = impulseResponse (line, 13);
    EXPECT_EQ (out[4], 1.0f);
    EXPECT_EQ (out[8], 0.5f);
    EXPECT_EQ (out[12], 0.25f);
}

TEST (ModulatedDelay, ClearKeepsTheLfoRunning)
{
    ModulatedDelay line;
    line.resize (64);
    line.lfo.increment = splat (100.0f);
    for (int t = 0; t < 10; ++t)
        line.tick (splat (1.0f));

    line.clear();

    EXPECT_EQ (lanesOf (line.lfo.phase), splatLanes (1000.0f));
    EXPECT_EQ (lanesOf (line.lowpassState), splatLanes (0.0f));
}

TEST (ModulatedDelay, DepthKeepsTheModulatedReadInsideTheLine)
{
    // A 64-frame line at delay 3.5: the read may reach trunc(delay) + depth = 62 at most.
    struct Case
    {
        float requested, kept;
    };
    const Case table[] = {
        { 10.25f, 10.25f },
        { 59.0f, 59.0f },
        { 1000.0f, 59.0f },
        { std::numeric_limits<float>::infinity(), 59.0f },
        { std::nanf (""), 59.0f },
        { -0.25f, -0.25f },
        { -7.0f, -0.5f },
    };

    for (const auto& row : table)
    {
        ModulatedDelay line;
        line.resize (64);
        line.setDelay (splat (3.5f));
        line.setDepth (splat (row.requested));
        EXPECT_EQ (lanesOf (line.getDepth()), splatLanes (row.kept)) << row.requested;

        line.lfo.increment = splat (1000.0f);
        for (int t = 0; t < 200; ++t)
            line.tick (splat (1.0f));
    }
}
