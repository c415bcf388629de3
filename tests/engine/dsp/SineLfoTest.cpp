/*
 * Tests a table-driven sine LFO whose output is 0.5 + 0.5·sin and whose phase counts table
 * entries, 65536 to a cycle. Each tick returns the value at the current phase, interpolated
 * linearly between entries, and then advances the phase by the increment, wrapping at the table
 * end.
 */
#include "engine/dsp/SineLfo.h"
#include "tests/engine/dsp/Float4Lanes.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (SineLfo, StandingStillHoldsTheMiddle)
{
    SineLfo lfo;
    ASSERT_TRUE (lfo.hasTable());
    for (int t = 0; t < 100; ++t)
        EXPECT_EQ (lanesOf (lfo.tick()), splatLanes (0.5f)) << t;
}

TEST (SineLfo, QuarterTableStepsVisitTheQuarterPoints)
{
    SineLfo lfo;
    // 16384 is a quarter of the table, so four ticks make a cycle and twelve ticks bring the phase
    // back to exactly 0.
    lfo.increment = splat (16384.0f);

    const float expected[] = { 0.5f, 1.0f, 0.5f, 0.0f };
    for (int t = 0; t < 12; ++t)
        EXPECT_NEAR (lane0 (lfo.tick()), expected[t % 4], 1.0e-6f) << "tick " << t;
    EXPECT_EQ (lane0 (lfo.phase), 0.0f);
}

TEST (SineLfo, LanesRunIndependentlyAndInterpolateBetweenEntries)
{
    SineLfo lfo;
    lfo.phase = make4 (0.0f, 0.5f, 16384.0f, 65535.5f);
    lfo.increment = make4 (0.0f, 1.0f, 2.0f, 1.0f);

    const auto entry = [] (int i) { return 0.5f * std::sin (((float) i * 1.5258789e-5f) * 6.2831855f) + 0.5f; };
    const auto first = lanesOf (lfo.tick());
    EXPECT_EQ (first[0], entry (0));
    EXPECT_FLOAT_EQ (first[1], 0.5f * (entry (0) + entry (1)));
    EXPECT_EQ (first[2], 1.0f);
    EXPECT_FLOAT_EQ (first[3], 0.5f * (entry (65535) + entry (0)));

    // Lane 3 goes from 65535.5 + 1 = 65536.5 and wraps to 0.5; the other lanes just add their
    // increments.
    EXPECT_EQ (lanesOf (lfo.phase), (std::array<float, 4> { 0.0f, 1.5f, 16386.0f, 0.5f }));
}
