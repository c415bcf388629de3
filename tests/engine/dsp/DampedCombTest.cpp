#include "engine/dsp/DampedComb.h"
#include "tests/engine/dsp/Float4Lanes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
void prepare (DampedComb& comb, float delay)
{
    comb.resize (16384);
    comb.sampleRate = splat (44100.0f);
    comb.setDelay (splat (delay));
}
} // namespace

TEST (DampedComb, DampingCoefficientsOfTheOnePole)
{
    struct Case
    {
        float hz, coefficient, inputGain;
    };
    const Case table[] = {
        { 4000.0f, -0.5740326f, 0.4259674f },
        { 0.0f, -1.0f, 0.0f },
        { 22050.0f, -0.17157292f, 0.82842708f },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.hz);
        DampedComb comb;
        comb.sampleRate = splat (44100.0f);
        comb.setDampingFrequency (splat (row.hz));
        EXPECT_FLOAT_EQ (lane0 (comb.lowpassCoefficient), row.coefficient);
        EXPECT_FLOAT_EQ (lane0 (comb.lowpassInputGain), row.inputGain);
    }
}

TEST (DampedComb, DecayTimeGivesSixtyDecibelsPerDecayTime)
{
    DampedComb comb;
    prepare (comb, 4410.0f);
    comb.setDecayTime (splat (1.0f));
    EXPECT_FLOAT_EQ (lane0 (comb.gain), 0.5011872f);

    // Four lanes, four decay times: each pass through the loop falls by 60 dB * delay / T.
    comb.setDecayTime (make4 (0.1f, 0.5f, 2.0f, 25.0f));
    const auto gains = lanesOf (comb.gain);
    const float seconds[] = { 0.1f, 0.5f, 2.0f, 25.0f };
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR (gains[(size_t) k], std::pow (10.0, -3.0 * 0.1 / seconds[k]), 2.0e-6) << seconds[k];
}

// Without damping, an impulse comes back once per delay, scaled by the gain each time round.
TEST (DampedComb, UndampedLoopOutputsGainToTheKAtTickKD)
{
    struct Case
    {
        int delay;
        float gain;
    };

    for (const auto& row : { Case { 1, 0.5f }, Case { 7, 0.9f }, Case { 100, -0.7f }, Case { 4410, 0.5011872f } })
    {
        SCOPED_TRACE (row.delay);
        DampedComb comb;
        prepare (comb, (float) row.delay);
        comb.gain = splat (row.gain);

        float expected = row.gain;
        for (int t = 0; t <= 5 * row.delay; ++t)
        {
            const float out = lane0 (comb.tick (splat (t == 0 ? 1.0f : 0.0f)));
            if (t > 0 && t % row.delay == 0)
            {
                ASSERT_FLOAT_EQ (out, expected) << "tick " << t;
                expected *= row.gain;
            }
            else
            {
                ASSERT_EQ (out, 0.0f) << "tick " << t;
            }
        }
    }
}

TEST (DampedComb, ZeroGainRecirculatesNothing)
{
    DampedComb comb;
    prepare (comb, 3.0f);
    for (int t = 0; t < 20; ++t)
        EXPECT_EQ (lane0 (comb.tick (splat (1.0f))), 0.0f) << t;
}

TEST (DampedComb, DampingLowPassesTheLoop)
{
    DampedComb comb;
    prepare (comb, 1.0f);
    comb.gain = splat (1.0f);
    comb.setDampingFrequency (splat (4000.0f));
    const float p = lane0 (comb.lowpassCoefficient);

    comb.tick (splat (1.0f));
    // The stored gain * input comes back through y = (1 + p) x - p y_prev.
    const float first = lane0 (comb.tick (float4Zero));
    EXPECT_FLOAT_EQ (first, 1.0f + p);
    EXPECT_FLOAT_EQ (lane0 (comb.tick (float4Zero)), (1.0f + p) * first - p * first);
}

TEST (DampedComb, ClearSilencesTheLoopAndTheLowPassMemory)
{
    DampedComb comb;
    prepare (comb, 2.0f);
    comb.gain = splat (0.9f);
    comb.setDampingFrequency (splat (1000.0f));
    for (int t = 0; t < 50; ++t)
        comb.tick (splat (1.0f));

    comb.clear();

    EXPECT_EQ (lanesOf (comb.lowpassState), splatLanes (0.0f));
    for (int t = 0; t < 10; ++t)
        EXPECT_EQ (lane0 (comb.tick (float4Zero)), 0.0f) << t;
    EXPECT_EQ (lane0 (comb.gain), 0.9f);
}
