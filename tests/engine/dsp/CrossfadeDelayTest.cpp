#include "engine/dsp/CrossfadeDelay.h"
#include "tests/engine/dsp/Float4Lanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// A signal whose value tells which of the last 32 ticks it came from, so every read of a
// 16-frame line shows its source.
float ramp (int tick)
{
    return 1.0f + (float) (tick % 32);
}

// The signal read at a fractional delay by linear interpolation.
float rampDelayedBy (int tick, float delay)
{
    const int whole = (int) delay;
    const float fraction = delay - (float) whole;
    return (1.0f - fraction) * ramp (tick - whole) + fraction * ramp (tick - whole - 1);
}

float blend (float oldWeight, float oldValue, float newValue)
{
    return oldWeight * oldValue + (1.0f - oldWeight) * newValue;
}

class CrossfadeDelayFixture : public ::testing::Test
{
protected:
    CrossfadeDelay line;
    int tick = 0;

    float next() { return lane0 (line.tick (splat (ramp (tick++)))); }
};
} // namespace

TEST (CrossfadeDelay, JumpedDelaysReadBeforeWriting)
{
    struct Case
    {
        float delay;
        std::vector<float> expected;
    };
    const Case table[] = {
        { 3.0f, { 0, 0, 0, 1, 0, 0 } },
        { 2.5f, { 0, 0, 0.5f, 0.5f, 0, 0 } },
        { 0.0f, { 1, 0, 0, 0, 0, 0 } },
        { 0.5f, { 0.5f, 0.5f, 0, 0, 0, 0 } },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.delay);
        CrossfadeDelay line;
        line.resize (8);
        line.jumpToDelay (splat (row.delay));
        EXPECT_EQ (impulseResponse (line, 6), row.expected);
    }
}

TEST (CrossfadeDelay, SlotDelaysBeyondTheLineReadAtTheLongestDelay)
{
    // Jumped, then faded: both slots read the line on every tick of the fade.
    const auto responseWithDelay = [] (float delay)
    {
        CrossfadeDelay line;
        line.resize (8);
        line.jumpToDelay (splat (delay));
        std::vector<float> out = impulseResponse (line, 12);
        line.crossfadeTo (splat (delay * 2.0f));
        const std::vector<float> faded = impulseResponse (line, 12);
        out.insert (out.end(), faded.begin(), faded.end());
        return out;
    };

    EXPECT_EQ (responseWithDelay (20.0f), responseWithDelay (std::nextafter (8.0f, 0.0f)));
}

TEST_F (CrossfadeDelayFixture, ZeroDelayPassesTheInputUnchanged)
{
    line.resize (8);
    line.jumpToDelay (splat (0.0f));
    EXPECT_EQ (lanesOf (line.getSlotWeight (line.getActiveSlot())), splatLanes (1.0f));
    EXPECT_EQ (lanesOf (line.getSlotWeight (1 - line.getActiveSlot())), splatLanes (0.0f));

    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (lanesOf (line.tick (make4 (ramp (i), -ramp (i), 0.25f, 1.0e-30f))),
                   (std::array<float, 4> { ramp (i), -ramp (i), 0.25f, 1.0e-30f }));
}

TEST_F (CrossfadeDelayFixture, FadeRunsExactly4096TicksThenTheNewSlotAloneIsHeard)
{
    line.resize (64);
    line.jumpToDelay (splat (2.0f));
    for (int i = 0; i < 10; ++i)
        next();

    const int oldSlot = line.getActiveSlot();
    line.crossfadeTo (splat (5.0f));
    const int newSlot = line.getActiveSlot();
    ASSERT_NE (oldSlot, newSlot);

    const float firstExpected = blend (4095.0f / 4096.0f, ramp (tick - 2), ramp (tick - 5));
    EXPECT_FLOAT_EQ (next(), firstExpected);
    EXPECT_EQ (lanesOf (line.getSlotWeight (oldSlot)), splatLanes (4095.0f / 4096.0f));
    EXPECT_EQ (lanesOf (line.getSlotWeight (newSlot)), splatLanes (1.0f / 4096.0f));

    for (int k = 2; k <= CrossfadeDelay::fadeLength; ++k)
    {
        const float oldWeight = (float) (CrossfadeDelay::fadeLength - k) / 4096.0f;
        const float expected = blend (oldWeight, ramp (tick - 2), ramp (tick - 5));
        ASSERT_NEAR (next(), expected, 1.0e-4f) << "fade tick " << k;
    }

    EXPECT_FALSE (line.isFading());
    EXPECT_EQ (lanesOf (line.getSlotWeight (oldSlot)), splatLanes (0.0f));
    for (int i = 0; i < 10; ++i)
    {
        const float expected = ramp (tick - 5);
        EXPECT_EQ (next(), expected);
    }
}

TEST_F (CrossfadeDelayFixture, CrossfadeDuringAFadeRestartsFromTheSlotFadingIn)
{
    line.resize (64);
    line.jumpToDelay (splat (2.0f));
    line.crossfadeTo (splat (5.0f));
    for (int i = 0; i < 100; ++i)
        next();

    const int fadingIn = line.getActiveSlot();
    line.crossfadeTo (splat (9.0f));
    next();

    EXPECT_EQ (line.getFadeRemaining(), CrossfadeDelay::fadeLength - 1);
    EXPECT_EQ (lanesOf (line.getSlotWeight (fadingIn)), splatLanes (4095.0f / 4096.0f));
    EXPECT_EQ (lanesOf (line.getSlotDelay (1 - fadingIn)), splatLanes (9.0f));
}

// A slot at delay 0 reads the current input while fading, as the settled line does; reading the
// line instead would mix in audio from a whole line length ago and click when the fade ends.
TEST (CrossfadeDelay, FadesToAndFromZeroDelayReadTheCurrentInput)
{
    struct Case
    {
        float from, to;
    };

    for (const auto& row : { Case { 5.0f, 0.0f }, Case { 0.0f, 5.0f }, Case { 3.0f, 0.25f } })
    {
        SCOPED_TRACE (::testing::Message() << row.from << " -> " << row.to);
        CrossfadeDelay line;
        line.resize (16);
        line.jumpToDelay (splat (row.from));

        int t = 0;
        for (; t < 40; ++t)
            line.tick (splat (ramp (t)));

        line.crossfadeTo (splat (row.to));
        float output = 0.0f;
        float expected = 0.0f;

        for (int k = 1; k <= CrossfadeDelay::fadeLength + 8; ++k, ++t)
        {
            const int fadeLeft = std::max (CrossfadeDelay::fadeLength - k, 0);
            expected = blend ((float) fadeLeft / 4096.0f, rampDelayedBy (t, row.from), rampDelayedBy (t, row.to));
            output = lane0 (line.tick (splat (ramp (t))));
            ASSERT_NEAR (output, expected, 1.0e-4f) << "fade tick " << k;
        }

        EXPECT_EQ (output, expected);
    }
}

// Outside a fade the active slot's read is carried from tick to tick; it must be placed again
// after a clear and after a jump, for whole and sub-sample delays alike.
TEST_F (CrossfadeDelayFixture, SettledReadsFollowClearsAndJumps)
{
    line.resize (16);
    int silentBefore = 0;
    const auto expectDelayed = [&] (float delay, int ticks)
    {
        for (int t = 0; t < ticks; ++t)
        {
            const int now = tick;
            const auto heard = [&] (int at) { return at < silentBefore ? 0.0f : ramp (at); };
            const int whole = (int) delay;
            const float fraction = delay - (float) whole;
            EXPECT_EQ (next(), (1.0f - fraction) * heard (now - whole) + fraction * heard (now - whole - 1))
                << "delay " << delay << ", tick " << now;
        }
    };

    for (float delay : { 2.5f, 0.25f, 7.0f, 1.0f, 11.75f })
    {
        line.jumpToDelay (splat (delay));
        expectDelayed (delay, 20);
        line.clear();
        silentBefore = tick;
        expectDelayed (delay, 20);
    }
}

// A block run in place must equal ticking one sample at a time: through a fade, the settled
// stretch after it and the line's wraps, with lanes below one sample.
TEST (CrossfadeDelay, BlockRunInPlaceEqualsTickByTick)
{
    CrossfadeDelay run, reference;
    for (CrossfadeDelay* line : { &run, &reference })
    {
        line->resize (37);
        line->jumpToDelay (make4 (3, 0.5f, 20.25f, 36));
        line->crossfadeTo (make4 (7.5f, 0, 11, 30.75f));
    }

    std::vector<Float4> signal (5000);
    for (int t = 0; t < 5000; ++t)
        signal[(size_t) t] = make4 (std::sin (0.3f * t), t % 11 == 0 ? 1.0f : 0.0f, 0.2f, -0.001f * t);

    expectBlockRunEqualsTickByTick (run, reference, signal, 700);
}
