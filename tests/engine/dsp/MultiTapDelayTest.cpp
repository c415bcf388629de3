/*
 * Checks MultiTapDelay, which writes each input to a line and outputs, splatted into every lane,
 * the sum over all entries and all four lanes of tap reads times gains. Each entry has a delay and
 * a gain per lane. Tests cover no taps, summing, a zero-delay tap, a tap past the line, and
 * agreement with a FractionalDelay that places each read afresh. A block run with per-tick gains
 * must match ticking.
 */
#include "engine/dsp/MultiTapDelay.h"
#include "tests/engine/dsp/Float4Lanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// The impulse response, checking that the output is the same in all four lanes.
std::vector<float> monoImpulseResponse (MultiTapDelay& taps, int ticks)
{
    std::vector<float> out;
    for (int t = 0; t < ticks; ++t)
    {
        const auto lanes = lanesOf (taps.tick (splat (t == 0 ? 1.0f : 0.0f)));
        // Since the output is a sum splatted into every lane, each tick must show four equal
        // lanes.
        EXPECT_EQ (lanes, splatLanes (lanes[0])) << "tick " << t;
        out.push_back (lanes[0]);
    }
    return out;
}
} // namespace

TEST (MultiTapDelay, NoTapsGiveSilenceButStoreTheInput)
{
    MultiTapDelay taps;
    taps.resize (4);

    EXPECT_EQ (lanesOf (taps.tick (splat (3.0f))), splatLanes (0.0f));
    // The input is still written to frame 0 and the write index advances.
    EXPECT_EQ (lanesOf (taps.getFrame (0)), splatLanes (3.0f));
    EXPECT_EQ (taps.getWriteIndex(), 1);
}

TEST (MultiTapDelay, SumsEveryLaneTapOfEveryEntryInAllLanes)
{
    MultiTapDelay taps;
    taps.resize (16);
    taps.setTapCount (2);
    taps.setTapDelays (0, make4 (1, 2, 3, 4));
    taps.tapGains[0] = make4 (1, 2, 3, 4);
    taps.setTapDelays (1, make4 (2, 5.5f, 0.5f, 1));
    taps.tapGains[1] = make4 (10, 20, 0, 0.5f);

    // Lane taps: 1@1, 2@2, 3@3, 4@4, 10@2, 20 split over 5 and 6, 0.5@1.
    const std::vector<float> expected { 0, 1.5f, 12, 3, 4, 10, 10, 0 };
    EXPECT_EQ (monoImpulseResponse (taps, 8), expected);
}

TEST (MultiTapDelay, ZeroDelayTapReadsTheInputOfOneLineLengthAgo)
{
    MultiTapDelay taps;
    taps.resize (4);
    taps.setTapCount (1);
    taps.setTapDelays (0, splat (0.0f));
    taps.tapGains[0] = make4 (1, 0, 0, 0);

    // A zero delay reads the frame before it is overwritten, so on a 4-frame line the impulse
    // comes out at tick 4.
    const std::vector<float> expected { 0, 0, 0, 0, 1, 0 };
    EXPECT_EQ (monoImpulseResponse (taps, 6), expected);
}

TEST (MultiTapDelay, TapBeyondTheLineReadsAtTheLongestDelay)
{
    const auto responseWithTapAt = [] (float delay)
    {
        MultiTapDelay taps;
        taps.resize (4);
        taps.setTapCount (1);
        taps.setTapDelays (0, make4 (delay, 1, 2, 3));
        taps.tapGains[0] = splat (1.0f);
        return monoImpulseResponse (taps, 9);
    };

    // Delay 20 on a 4-frame line must behave exactly like the largest float below 4; lanes 1 to 3
    // keep ordinary delays.
    EXPECT_EQ (responseWithTapAt (20.0f), responseWithTapAt (std::nextafter (4.0f, 0.0f)));
}

// The taps' reads are carried from tick to tick; a line placing every read afresh each tick
// (setDelay before each entry's read) must give the same sums bit for bit, also across
// sub-sample delays, a change of the taps and a clear.
TEST (MultiTapDelay, CarriedReadsEqualReadsPlacedEveryTick)
{
    const Float4 firstDelays[] = { make4 (0, 0.25f, 0.5f, 1), make4 (1.5f, 3.75f, 6.0f, 9.99f) };
    const Float4 secondDelays[] = { make4 (0.75f, 2, 0, 11.5f), make4 (4.25f, 0.1f, 7, 1) };
    const Float4 gains[] = { make4 (0.5f, -1, 0.25f, 2), make4 (1, 0.75f, -0.5f, 0.125f) };

    MultiTapDelay taps;
    FractionalDelay reference;
    taps.resize (12);
    reference.resize (12);
    taps.setTapCount (2);

    // Updates both entries' delays together.
    const auto setDelays = [&] (const Float4* delays)
    {
        for (int e = 0; e < 2; ++e)
            taps.setTapDelays (e, delays[e]);
    };

    setDelays (firstDelays);
    for (int e = 0; e < 2; ++e)
        taps.tapGains[e] = gains[e];

    const Float4* delays = firstDelays;
    for (int t = 0; t < 90; ++t)
    {
        // At tick 30 both entries move to new delays, and at tick 60 both lines are cleared, so
        // carried reads are checked after each change.
        if (t == 30)
            setDelays (delays = secondDelays);
        if (t == 60)
        {
            taps.clear();
            reference.clear();
        }

        const Float4 input = make4 (std::sin (0.3f * t), 1.0f + t, -0.5f * t, t % 3 == 0 ? 1.0f : 0.0f);
        Float4 sum = float4Zero;
        for (int e = 0; e < 2; ++e)
        {
            // The reference places the read afresh for each entry and accumulates product plus sum
            // in entry order; the taps must add in that same order to match bit for bit.
            reference.setDelay (delays[e]);
            sum = reference.readInterpolated() * gains[e] + sum;
        }
        // The reference writes after both reads, so the taps must read before they store the
        // input.
        reference.write (input);

        // The reference's four-lane sum is folded by sumLanes, matching how the taps add their
        // lanes.
        EXPECT_EQ (lanesOf (taps.tick (input)), lanesOf (sumLanes (sum))) << "tick " << t;
    }
}

// A run with each entry's gains of each tick must equal ticking with the gains set before each
// tick, bit for bit, across the line's wraps and with taps below one sample.
TEST (MultiTapDelay, RunWithMovingGainsEqualsTickByTick)
{
    constexpr int ticks = 200;
    MultiTapDelay run, reference;
    for (MultiTapDelay* taps : { &run, &reference })
    {
        taps->resize (29);
        taps->setTapCount (3);
        // Delays include 0, sub-sample values and 28 on a 29-frame line, so reads touch both ends
        // of the line.
        taps->setTapDelays (0, make4 (0, 0.5f, 3.25f, 28));
        taps->setTapDelays (1, make4 (1, 7.75f, 13, 20.5f));
        taps->setTapDelays (2, make4 (27.5f, 2, 0.25f, 9));
    }

    std::vector<Float4> input (ticks), gains[3], runOut (ticks), referenceOut (ticks);
    for (int e = 0; e < 3; ++e)
        gains[e].resize (ticks);
    for (int t = 0; t < ticks; ++t)
    {
        input[(size_t) t] = splat (std::sin (0.13f * t) + (t % 9 == 0 ? 1.0f : 0.0f));
        for (int e = 0; e < 3; ++e)
            gains[e][(size_t) t] = make4 (0.5f + 0.01f * t, -0.25f * e, 1.0f - 0.002f * t, 0.125f * (e + 1));
    }

    // 200 ticks run as three blocks of 64 and one of 8.
    for (int first = 0; first < ticks; first += 64)
    {
        const size_t at = (size_t) first;
        // One pointer per entry, each aimed at that entry's gains for the block's first tick.
        const Float4* entryGains[3] = { gains[0].data() + at, gains[1].data() + at, gains[2].data() + at };
        run.tickBlock (input.data() + at, runOut.data() + at, std::min (64, ticks - first), entryGains);
    }

    for (int t = 0; t < ticks; ++t)
    {
        for (int e = 0; e < 3; ++e)
            reference.tapGains[e] = gains[e][(size_t) t];
        referenceOut[(size_t) t] = reference.tick (input[(size_t) t]);
    }

    for (int t = 0; t < ticks; ++t)
        ASSERT_EQ (lanesOf (runOut[(size_t) t]), lanesOf (referenceOut[(size_t) t])) << "tick " << t;
    // Both must end at the same write index, so the run advanced once per sample.
    EXPECT_EQ (run.getWriteIndex(), reference.getWriteIndex());
}
