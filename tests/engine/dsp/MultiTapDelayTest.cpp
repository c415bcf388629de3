#include "engine/dsp/MultiTapDelay.h"
#include "tests/engine/dsp/Float4Lanes.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ (lanesOf (taps.getFrame (0)), splatLanes (3.0f));
    EXPECT_EQ (taps.getWriteIndex(), 1);
}

TEST (MultiTapDelay, SumsEveryLaneTapOfEveryEntryInAllLanes)
{
    MultiTapDelay taps;
    taps.resize (16);
    taps.tapCount = 2;
    taps.tapDelays[0] = make4 (1, 2, 3, 4);
    taps.tapGains[0] = make4 (1, 2, 3, 4);
    taps.tapDelays[1] = make4 (2, 5.5f, 0.5f, 1);
    taps.tapGains[1] = make4 (10, 20, 0, 0.5f);

    // Lane taps: 1@1, 2@2, 3@3, 4@4, 10@2, 20 split over 5 and 6, 0.5@1.
    const std::vector<float> expected { 0, 1.5f, 12, 3, 4, 10, 10, 0 };
    EXPECT_EQ (monoImpulseResponse (taps, 8), expected);
}

TEST (MultiTapDelay, ZeroDelayTapReadsTheInputOfOneLineLengthAgo)
{
    MultiTapDelay taps;
    taps.resize (4);
    taps.tapCount = 1;
    taps.tapDelays[0] = splat (0.0f);
    taps.tapGains[0] = make4 (1, 0, 0, 0);

    const std::vector<float> expected { 0, 0, 0, 0, 1, 0 };
    EXPECT_EQ (monoImpulseResponse (taps, 6), expected);
}

TEST (MultiTapDelay, TapBeyondTheLineReadsAtTheLongestDelay)
{
    const auto responseWithTapAt = [] (float delay)
    {
        MultiTapDelay taps;
        taps.resize (4);
        taps.tapCount = 1;
        taps.tapDelays[0] = make4 (delay, 1, 2, 3);
        taps.tapGains[0] = splat (1.0f);
        return monoImpulseResponse (taps, 9);
    };

    EXPECT_EQ (responseWithTapAt (20.0f), responseWithTapAt (std::nextafter (4.0f, 0.0f)));
}
