/*
 * Specifies LinearSmoother by worked examples. jumpTo settles on a value, and setTarget starts a
 * ramp of rampLength steps of (target − current) / rampLength. next returns the advanced value and
 * holds the target once countdown reaches zero. A zero rampLength switches at once. settledAt sets
 * rampLength after jumpTo, so only later setTarget calls use it.
 */
#include "engine/LinearSmoother.h"

#include <gtest/gtest.h>

namespace
{
LinearSmoother settledAt (float value, int rampLength)
{
    LinearSmoother s;
    s.jumpTo (value);
    s.rampLength = rampLength;
    return s;
}
} // namespace

TEST (LinearSmoother, NewSmootherIsSettledAtZeroWith256StepRamps)
{
    LinearSmoother s;
    EXPECT_EQ (s.next(), 0.0f);
    EXPECT_FALSE (s.isRamping());
    EXPECT_EQ (s.rampLength, 256);
}

TEST (LinearSmoother, WorkedExampleRampsInFourStepsThenHoldsTarget)
{
    auto s = settledAt (1.0f, 4);
    s.setTarget (2.0f);
    // (2 − 1) / 4 = 0.25, over four steps.
    EXPECT_EQ (s.step, 0.25f);
    EXPECT_EQ (s.countdown, 4);

    for (float expected : { 1.25f, 1.5f, 1.75f, 2.0f, 2.0f, 2.0f })
        EXPECT_EQ (s.next(), expected);
    EXPECT_FALSE (s.isRamping());
}

TEST (LinearSmoother, SameTargetDuringRampNeitherRestartsNorShortensIt)
{
    auto s = settledAt (1.0f, 4);
    s.setTarget (2.0f);
    s.next();
    s.setTarget (2.0f);
    // Repeating the running target keeps the remaining count at 3 instead of restarting at 4.
    EXPECT_EQ (s.countdown, 3);
    EXPECT_EQ (s.next(), 1.5f);
}

TEST (LinearSmoother, NewTargetMidRampStartsFromCurrentValue)
{
    auto s = settledAt (1.0f, 4);
    s.setTarget (2.0f);
    s.next();
    s.next();
    s.setTarget (0.0f);
    // The value is 1.5 after two steps, so the new ramp to 0 takes full steps of −1.5 / 4.
    EXPECT_EQ (s.step, -0.375f);
    for (float expected : { 1.125f, 0.75f, 0.375f, 0.0f, 0.0f })
        EXPECT_FLOAT_EQ (s.next(), expected);
}

TEST (LinearSmoother, ZeroLengthRampSwitchesAtOnceWithoutDividing)
{
    // A rampLength of 0 must not divide; the target becomes the value at once.
    auto s = settledAt (1.0f, 0);
    s.setTarget (3.0f);
    EXPECT_EQ (s.countdown, 0);
    EXPECT_FALSE (s.isRamping());
    EXPECT_EQ (s.next(), 3.0f);

    // A zero-length ramp also ends a ramp that was still running.
    auto ramping = settledAt (1.0f, 8);
    ramping.setTarget (2.0f);
    ramping.next();
    ramping.rampLength = 0;
    ramping.setTarget (5.0f);
    EXPECT_EQ (ramping.next(), 5.0f);
}

TEST (LinearSmoother, RampAfterAZeroLengthRampStartsFromTheValueThenOutput)
{
    auto s = settledAt (1.0f, 0);
    s.setTarget (0.0f);
    EXPECT_EQ (s.next(), 0.0f);

    s.rampLength = 4;
    s.setTarget (1.0f);
    // The ramp starts from 0, the value the zero-length switch left.
    for (float expected : { 0.25f, 0.5f, 0.75f, 1.0f })
        EXPECT_EQ (s.next(), expected);
}

TEST (LinearSmoother, OutputAfterFullRampIsExactlyTheTarget)
{
    // Steps of 0.2 from 0.1 need not add up to 0.7 exactly in float, yet the value after the ramp
    // must equal the target.
    auto s = settledAt (0.1f, 3);
    s.setTarget (0.7f);
    for (int i = 0; i < 3; ++i)
        s.next();
    EXPECT_EQ (s.next(), 0.7f);
}

TEST (LinearSmoother, JumpDuringRampStopsItAtOnce)
{
    auto s = settledAt (0.0f, 256);
    s.setTarget (1.0f);
    s.next();
    s.jumpToTarget();
    EXPECT_FALSE (s.isRamping());
    EXPECT_EQ (s.next(), 1.0f);
}

TEST (LinearSmoother, VectorFormAdvancesLikeScalarForm)
{
    auto s = settledAt (1.0f, 4);
    s.setTarget (2.0f);
    for (float expected : { 1.25f, 1.5f, 1.75f, 2.0f, 2.0f })
    {
        // _mm_store_ps needs 16-byte alignment.
        alignas (16) float lanes[4];
        // Each vector call advances one step and puts that same value in all four lanes.
        _mm_store_ps (lanes, s.nextVector().v);
        for (float lane : lanes)
            EXPECT_EQ (lane, expected);
    }
}
