/*
 * Checks a four-lane feedback comb whose loop holds a delay line, a feedback gain and a one-pole
 * low-pass. The tests cover the low-pass and decay-time coefficients, the recirculation of an
 * impulse, damping, clearing, and a paired block run that takes new settings on every tick. The
 * prepare helper gives each comb a long line, a 44100 Hz rate and a delay.
 */
#include "engine/dsp/DampedComb.h"
#include "tests/engine/dsp/Float4Lanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
void prepare (DampedComb& comb, float delay)
{
    // 16384 frames leaves room for the longest delay used here, 4410.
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
    // In every row the input gain is 1 + coefficient, so y = (1 + p)·x - p·y_prev has unity gain
    // at DC. At 0 Hz the coefficient is -1 and the input gain is 0, so nothing new passes.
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
    // A delay of 4410 samples at 44100 Hz is 0.1 s. Losing 60 dB over 1 s means each pass gives
    // 10^(-3·0.1/1) ≈ 0.5011872.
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

    // Gain is set directly, without damping. The -0.7 row flips the sign on every pass.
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
            // Tick 0 outputs nothing, because the input reaches the output only after a full
            // delay. Tick k·D then outputs gain^k.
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
    // The prepared comb never had its gain set, and it passes nothing even under constant input.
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

    // With delay 1 and unit gain, the impulse is stored and returns on the next tick through the
    // low-pass.
    comb.tick (splat (1.0f));
    // The stored gain * input comes back through y = (1 + p) x - p y_prev.
    const float first = lane0 (comb.tick (float4Zero));
    // The previous low-pass output is 0, so the first echo is (1 + p)·1, about 0.426 for 4000 Hz.
    EXPECT_FLOAT_EQ (first, 1.0f + p);
    // The value written back is first, and the previous low-pass output is also first, so the
    // formula gives first again.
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
    // Clearing keeps the feedback gain.
    EXPECT_EQ (lane0 (comb.gain), 0.9f);
}

// A run over many ticks takes each tick's feedback gain and low-pass from the arrays and must
// equal ticking one comb at a time with those settings set before each tick, bit for bit, also
// across the wraps of two lines of different lengths.
TEST (DampedComb, PairRunWithMovingSettingsEqualsTickByTick)
{
    // 300 ticks in runs of 128 give two full runs and a final run of 44.
    constexpr int ticks = 300;
    std::vector<Float4> input (ticks), gains (ticks), coefficients (ticks), inputGains (ticks);
    DampedComb shaper;
    shaper.sampleRate = splat (44100.0f);
    for (int t = 0; t < ticks; ++t)
    {
        input[(size_t) t] = make4 (std::sin (0.37f * t), t % 5 == 0 ? 1.0f : 0.0f, -0.25f, 0.01f * t);
        gains[(size_t) t] = splat (0.9f - 0.001f * t);
        // This comb only turns a rising damping frequency into per-tick coefficient and input-gain
        // arrays.
        shaper.setDampingFrequency (splat (2000.0f + 40.0f * t));
        coefficients[(size_t) t] = shaper.lowpassCoefficient;
        inputGains[(size_t) t] = shaper.lowpassInputGain;
    }

    DampedComb run[2], reference[2];
    // Lengths 37 and 53 with delays near each length make both lines wrap several times, with
    // whole and fractional reads.
    const int lengths[2] = { 37, 53 };
    const Float4 delays[2] = { make4 (5.25f, 9, 30.5f, 36), make4 (1, 17.75f, 40, 52.5f) };
    std::vector<Float4> runSums[2], referenceSums[2];
    for (int c = 0; c < 2; ++c)
    {
        for (DampedComb* comb : { &run[c], &reference[c] })
        {
            comb->resize (lengths[c]);
            comb->setDelay (delays[c]);
            comb->gain = splat (0.7f);
        }
        // The sums start at 0.5, so the run must add its scaled output into them rather than
        // overwrite them.
        runSums[c].assign (ticks, splat (0.5f));
        referenceSums[c].assign (ticks, splat (0.5f));
    }

    // The scale alternates sign across lanes, so a lane mix-up would show.
    const Float4 scale = make4 (0.1f, -0.1f, 0.1f, -0.1f);
    for (int first = 0; first < ticks; first += 128)
    {
        const size_t at = (size_t) first;
        const DampedComb::TickSettings moving { gains.data() + at, coefficients.data() + at, inputGains.data() + at };
        // Both combs read the same input and the same moving settings but write separate sums.
        DampedComb::tickAddingPair ({ run[0], input.data() + at, runSums[0].data() + at, moving },
                                    { run[1], input.data() + at, runSums[1].data() + at, moving },
                                    std::min (128, ticks - first), scale);
    }

    for (int t = 0; t < ticks; ++t)
        for (int c = 0; c < 2; ++c)
        {
            // The reference sets all three settings before each tick, which is what the run must
            // do internally for every tick.
            reference[c].gain = gains[(size_t) t];
            reference[c].lowpassCoefficient = coefficients[(size_t) t];
            reference[c].lowpassInputGain = inputGains[(size_t) t];
            referenceSums[c][(size_t) t] += scale * reference[c].tick (input[(size_t) t]);
        }

    for (int c = 0; c < 2; ++c)
    {
        SCOPED_TRACE (c);
        for (int t = 0; t < ticks; ++t)
            ASSERT_EQ (lanesOf (runSums[c][(size_t) t]), lanesOf (referenceSums[c][(size_t) t])) << "tick " << t;
        // The write index, read positions and low-pass memory must also match, so later runs carry
        // on from the same state.
        EXPECT_EQ (run[c].getWriteIndex(), reference[c].getWriteIndex());
        EXPECT_EQ (lanesOf (run[c].getReadPosition()), lanesOf (reference[c].getReadPosition()));
        EXPECT_EQ (lanesOf (run[c].lowpassState), lanesOf (reference[c].lowpassState));
    }
}
