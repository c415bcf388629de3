/*
 * Checks each building block of the band compressor on its own: the look-ahead ring, the soft-knee
 * gain computer and its four-lane logarithm, the sidechain high-pass, the detector envelope, and
 * the detector's automatic make-up. Each test builds one part directly, drives it one sample at a
 * time and compares the result with a table or a closed-form value. The two helpers at the top
 * convert decibels to amplitude and measure a filter's settled response to a sine.
 */
#include "engine/dsp/CompressorDetector.h"
#include "engine/dsp/DetectorEnvelope.h"
#include "engine/dsp/GainComputer.h"
#include "engine/dsp/LookaheadDelay.h"
#include "engine/dsp/SidechainFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
float decibelsToSample (float decibels)
{
    // Computes 10^(dB/20) in double and rounds once to float; for example -20 dB gives 0.1 and
    // 2.442 dB gives about 1.3245.
    return (float) std::pow (10.0, decibels / 20.0);
}

// Peak output of the filter for a sine once the start-up transient has died away.
float steadySineGain (SidechainFilter& filter, int sampleRate, double hz)
{
    // The same filter is measured at two frequencies in a row, so its state must start from zero
    // each time.
    filter.reset();
    // The peak is taken only over the tenth of a second after this settling time. That span holds
    // several full periods even at the lowest corner used, 34.4 Hz.
    const int settle = sampleRate; // one second
    float peak = 0.0f;
    for (int t = 0; t < settle + sampleRate / 10; ++t)
    {
        // The phase is computed from the integer tick in double, so no rounding error builds up
        // over the second and a half.
        const float y = filter.tick ((float) std::sin (2.0 * 3.141592653589793 * hz * t / sampleRate));
        if (t >= settle)
            peak = std::max (peak, std::fabs (y));
    }
    return peak;
}
} // namespace

TEST (BandCompressorParts, LookaheadDelayReturnsTheInputDelayTicksEarlier)
{
    struct Case
    {
        int requested, effective;
    };
    // Requests are clamped into 0..9999: a request of 25000 acts as 9999, and -5 acts as 0.
    const Case table[] = { { 0, 0 }, { 1, 1 }, { 882, 882 }, { 9999, 9999 }, { 25000, 9999 }, { -5, 0 } };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.requested);
        LookaheadDelay delay;
        delay.setDelay (row.requested);
        // Running for twice the capacity plus a few ticks makes the write position wrap round the
        // ring at least twice.
        for (int t = 0; t < 2 * LookaheadDelay::capacity + 7; ++t)
        {
            // The input at tick t is t + 1, so a zero output can only come from the ring's initial
            // silence. With delay d, tick t returns the value given d ticks earlier: for delay 1,
            // tick 0 gives 0 and tick 1 gives 1. Delay 0 returns the sample just given.
            const float expected = t >= row.effective ? (float) (t - row.effective + 1) : 0.0f;
            ASSERT_EQ (delay.tick ((float) (t + 1)), expected) << "tick " << t;
        }
    }
}

TEST (BandCompressorParts, LookaheadDelayClearSilencesTheRingAndKeepsTheDelay)
{
    LookaheadDelay delay;
    delay.setDelay (3);
    for (int t = 0; t < 10; ++t)
        delay.tick (1.0f);

    delay.clear();
    EXPECT_EQ (delay.getDelay(), 3);
    // With delay 3, the three zeros left by clear come out first, and the fourth tick returns the
    // first new input, 5.
    const float expected[] = { 0.0f, 0.0f, 0.0f, 5.0f, 6.0f };
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ (delay.tick ((float) (t + 5)), expected[t]) << t;
}

// Steady once the last read and every value still to come are the last input, bit for bit.
TEST (BandCompressorParts, LookaheadDelayIsSteadyOnceItHoldsOnlyItsLastInput)
{
    struct Case
    {
        float held;
        int delay;
    };
    // The -0.0 row has the ring end up holding only negative zeros, so the held value is compared
    // as written, sign included.
    const Case table[] = { { 7.0f, 0 }, { 7.0f, 1 }, { 7.0f, 5 }, { 7.0f, 882 }, { -0.0f, 3 } };

    for (const auto& row : table)
    {
        // For delay d the ring is fed 1, 2, 3 and then the held value 0, d, d + 1 or d + 2 times,
        // which puts the count just below, at and just above the point where steadiness should
        // begin.
        for (int repeats : { 0, row.delay, row.delay + 1, row.delay + 2 })
        {
            SCOPED_TRACE (testing::Message() << "delay " << row.delay << ", held " << row.held << " x " << repeats);
            LookaheadDelay delay;
            delay.setDelay (row.delay);
            for (float x : { 1.0f, 2.0f, 3.0f })
                delay.tick (x);
            for (int t = 0; t < repeats; ++t)
                delay.tick (row.held);
            // With delay 5 and five repeats, the last read still returns 3, so the ring is not yet
            // steady. A sixth repeat makes both the read and all five queued values the held one.
            // Delay 0 reads only the current input, so it counts as steady after any number of
            // repeats.
            EXPECT_EQ (delay.isSteady(), row.delay == 0 || repeats > row.delay);
        }
    }

    // This ring is checked without a single tick.
    LookaheadDelay silent;
    silent.setDelay (4);
    EXPECT_TRUE (silent.isSteady()) << "a cleared ring holds nothing but zeros";
}

TEST (BandCompressorParts, GainComputerAroundTheKnee)
{
    // The constructor takes ratio, threshold and knee, so the knee runs from -24.2 to -15.8 dB.
    const GainComputer computer { 4.0f, -20.0f, 8.4f };
    struct Case
    {
        float level, gain;
    };
    // Inside the knee the gain is slope·(level - threshold + knee/2)² / (2·knee), with slope 1/4 -
    // 1 = -0.75. At -20 dB this gives 4.2²·(-0.75)/16.8 = -0.7875. At the knee end, -15.8 dB, it
    // gives -3.15, which equals 4.2·(-0.75) on the straight part. Above the knee, -10 dB gives
    // 10·(-0.75) = -7.5.
    const Case table[] = {
        { -30.0f, 0.0f }, { -24.2f, 0.0f }, { -20.0f, -0.7875f }, { -15.8f, -3.15f }, { -10.0f, -7.5f }, { 0.0f, -15.0f },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.level);
        const float x = decibelsToSample (row.level);
        EXPECT_NEAR (computer.computeGain (x), row.gain, 2.0e-4f);
        // Negated input must give the same gain, so only the magnitude matters.
        EXPECT_NEAR (computer.computeGain (-x), row.gain, 2.0e-4f);
    }
    // Silence must give exactly no gain change rather than a result from an infinite negative
    // level.
    EXPECT_EQ (computer.computeGain (0.0f), 0.0f);
}


// The levels come from the four-lane logarithm: close to 20 log10 |x| over the whole range
// a compressor or limiter sees, for both signs.
TEST (BandCompressorParts, LevelInDecibelsFollowsTheLogarithm)
{
    // Steps of 0.05 dB sweep levels from -200 dB to +50 dB.
    for (int step = -4000; step <= 1000; ++step)
    {
        const float x = decibelsToSample (0.05f * (float) step);
        const double exact = 20.0 * std::log10 ((double) x);
        // The lanes alternate the sign of x to show that the level is taken from the magnitude.
        const Float4 level = GainComputer::levelInDecibels4 (make4 (x, -x, x, -x));
        ASSERT_NEAR (lane0 (level), exact, 2.0e-5) << "step " << step;
        // Lane 2 holds the same x as lane 0 and must give an identical result, not merely a close
        // one.
        ASSERT_EQ (lane0 (splatLane2 (level)), lane0 (level)) << "step " << step;
    }
}

// Quiet samples skip the logarithm; across the start of the knee, and after the threshold has
// moved, every sample still gets exactly what the curve in dB gives it.
TEST (BandCompressorParts, GainComputerMatchesTheCurveAcrossTheKneeStart)
{
    // This reference curve uses the same four-lane logarithm as the computer, so the two can be
    // compared for exact equality.
    const auto curve = [] (float x, float ratio, float threshold, float knee)
    {
        const float level = lane0 (GainComputer::levelInDecibels4 (splat (x)));
        // A level exactly at the knee start falls into the quadratic branch, where intoKnee is 0
        // and the gain is zero anyway.
        if (threshold - knee / 2.0f > level)
            return 0.0f;
        const float slope = 1.0f / ratio - 1.0f;
        if (level >= threshold + knee / 2.0f)
            return (level - threshold) * slope;
        const float intoKnee = level - threshold + knee / 2.0f;
        // When the knee is 0, the quadratic is never reached: a level below the threshold takes
        // the first branch and any other level takes the second. So this line never divides by
        // zero.
        return intoKnee * intoKnee * slope / (2.0f * knee);
    };

    struct Case
    {
        float ratio, threshold, knee;
    };
    // The huge ratio makes 1/ratio negligible, so the slope rounds to -1 and the curve acts like a
    // limiter. The zero-knee row checks the hard corner.
    const Case table[] = {
        { 4.0f, -20.0f, 8.4f },       { 10.12f, -48.0f, 10.4f }, { 3.66f, -6.72f, 7.4f },
        { 3.4028235e38f, 0.0f, 3.0f }, { 2.0f, 6.0f, 0.0f },      { 20.0f, -90.0f, 10.0f },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (testing::Message() << "threshold " << row.threshold << ", knee " << row.knee);
        // The computer is built with threshold 0 and then moved, to show that setThreshold alone
        // puts the knee in its new place.
        GainComputer computer { row.ratio, 0.0f, row.knee };
        computer.setThreshold (row.threshold);
        const float kneeStart = row.threshold - row.knee / 2.0f;
        for (int step = -2000; step <= 2000; ++step)
        {
            // There are 4001 levels spaced 0.0005 dB apart, covering 1 dB on either side of the
            // knee start.
            const float x = decibelsToSample (kneeStart + 0.0005f * (float) step);
            ASSERT_EQ (computer.computeGain (x), curve (x, row.ratio, row.threshold, row.knee)) << "step " << step;
            ASSERT_EQ (computer.computeGain (-x), curve (x, row.ratio, row.threshold, row.knee)) << "step " << step;
        }
    }
}
TEST (BandCompressorParts, SidechainCornerIsHeldWithinTwentyToSixHundredHertz)
{
    struct Case
    {
        float requested, stored;
    };
    // Corners are clamped into 20..600 Hz, and an in-range value is stored unchanged.
    for (const auto& row : { Case { 1000.0f, 600.0f }, Case { 5.0f, 20.0f }, Case { 84.8f, 84.8f }, Case { 600.0f, 600.0f } })
    {
        SidechainFilter filter;
        filter.setFrequency (44100, row.requested);
        EXPECT_EQ (filter.getFrequency(), row.stored) << row.requested;
    }
}

TEST (BandCompressorParts, SidechainIsAButterworthHighPass)
{
    for (int rate : { 44100, 192000 })
    {
        for (float corner : { 34.4f, 84.8f, 600.0f })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, corner " << corner);
            SidechainFilter filter;
            filter.setFrequency (rate, corner);

            // A Butterworth high-pass is 3 dB down at its corner, which is a gain of √0.5.
            EXPECT_NEAR (steadySineGain (filter, rate, corner), std::sqrt (0.5f), 2.0e-3f);
            // Single-precision rounding with poles this close to 1 costs a few parts per thousand.
            EXPECT_NEAR (steadySineGain (filter, rate, 8017.3), 1.0f, 5.0e-3f);

            // A constant input held for one second must decay to the output's silence, since a
            // high-pass removes DC.
            filter.reset();
            float y = 1.0f;
            for (int t = 0; t < rate; ++t)
                y = filter.tick (0.5f);
            EXPECT_NEAR (y, 0.0f, 1.0e-6f) << "a constant is removed";
        }
    }
}

// Subnormal states would cost time on every later sample wherever denormals are not flushed.
TEST (BandCompressorParts, DecaysEndAtZeroNotOnSubnormals)
{
    DetectorEnvelope envelope;
    envelope.setAttack (0.018206645f, 44100);
    envelope.setRelease (0.12016386f, 44100);
    // The start state is tiny, so a plain exponential decay would pass through subnormal values on
    // its way down. The test expects it to reach exact zero within 100000 samples.
    envelope.state = 1.0e-36f;
    for (int t = 0; t < 100000; ++t)
        envelope.follow (0.0f);
    EXPECT_EQ (envelope.state, 0.0f);

    SidechainFilter filter;
    filter.setFrequency (192000, 34.4f);
    // A single impulse excites the filter, and then a tiny constant input is held for five
    // seconds. Both feedback states must end at exactly zero.
    filter.tick (1.0f);
    for (int t = 0; t < 5 * 192000; ++t)
        filter.tick (2.3283064e-10f);
    EXPECT_EQ (filter.y1, 0.0f);
    EXPECT_EQ (filter.y2, 0.0f);
}

TEST (BandCompressorParts, EnvelopeCoefficients)
{
    struct Case
    {
        int rate;
        float seconds, coefficient;
    };
    // The values equal 1 - exp(-1/(rate·seconds)). For example, 44100·0.018206645 ≈ 802.9 samples
    // gives 0.0012447. A zero time gives 1, so the envelope jumps straight to its input.
    const Case table[] = {
        { 44100, 0.018206645f, 0.0012447f },
        { 44100, 0.12016386f, 0.00018869f },
        { 44100, 0.0f, 1.0f },
        { 192000, 0.0f, 1.0f },
    };

    for (const auto& row : table)
        EXPECT_NEAR (DetectorEnvelope::coefficientFor (row.seconds, row.rate), row.coefficient, 1.0e-7f)
            << row.rate << " Hz, " << row.seconds << " s";
}

// After one time constant the squared reduction has covered 1 - 1/e of the way.
TEST (BandCompressorParts, EnvelopeAttackAndReleaseTakeTheirTimeConstants)
{
    struct Case
    {
        int rate;
        float attack, release;
    };
    const Case table[] = {
        { 44100, 0.018206645f, 0.12016386f },
        { 44100, 0.00009103323f, 0.106508866f },
        { 192000, 0.006372326f, 0.0873919f },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (testing::Message() << row.rate << " Hz, attack " << row.attack);
        DetectorEnvelope envelope;
        envelope.setAttack (row.attack, row.rate);
        envelope.setRelease (row.release, row.rate);

        // The number of samples in one time constant is rounded to whole ticks; the second row's
        // very short attack comes to only 4 samples.
        const int attackSamples = (int) std::lround (row.rate * row.attack);
        for (int t = 0; t < attackSamples; ++t)
            envelope.follow (-10.0f);
        // An input of -10 drives the state towards 100, its square. After one attack time it
        // should have reached 100·(1 - 1/e) ≈ 63.2.
        EXPECT_NEAR (envelope.state, 100.0f * (1.0f - std::exp (-1.0f)), 1.0f);

        // A further twenty or more attack times let the state settle close to 100 before the
        // release is measured.
        for (int t = 0; t < 20 * attackSamples + 10; ++t)
            envelope.follow (-10.0f);
        const float held = envelope.state;

        const int releaseSamples = (int) std::lround (row.rate * row.release);
        for (int t = 0; t < releaseSamples; ++t)
            envelope.follow (0.0f);
        // After one release time at zero input, the state should hold 1/e of its settled value.
        EXPECT_NEAR (envelope.state, held * std::exp (-1.0f), 0.5f);
    }
}

TEST (BandCompressorParts, AutomaticMakeupFollowsRatioAndThresholdWhileOn)
{
    CompressorDetector detector;
    // The setup fields are rate, ratio, threshold, knee, attack, release and sidechain corner.
    // Every make-up expected here equals -threshold·(1 - 1/ratio)/2; for example 6.72·(1 -
    // 1/3.66)/2 ≈ 2.442.
    detector.setUp ({ 44100, 3.66f, -6.72f, 8.4f, 0.018206645f, 0.12016386f, 34.4f });
    EXPECT_NEAR (detector.getMakeup(), 2.442f, 1.0e-3f);

    // Quiet material with a settled envelope is raised by the make-up.
    EXPECT_NEAR (detector.detect (0.001f), decibelsToSample (2.442f), 1.0e-4f);

    // While automatic make-up is off it stays at 0, even after the ratio and threshold change.
    detector.setMode (false);
    EXPECT_EQ (detector.getMakeup(), 0.0f);
    detector.setRatio (20.0f);
    detector.setThreshold (-48.0f);
    EXPECT_EQ (detector.getMakeup(), 0.0f);

    detector.setMode (true);
    // Turning the mode back on recomputes the make-up from the current settings: 48·(1 - 1/20)/2 =
    // 22.8.
    EXPECT_NEAR (detector.getMakeup(), 22.8f, 1.0e-4f);
    detector.setThreshold (0.0f);
    // A threshold of 0 leaves nothing to make up.
    EXPECT_EQ (detector.getMakeup(), 0.0f);
}

// With the envelope at rest the gain is the make-up alone, and it follows every make-up change.
TEST (BandCompressorParts, RestingDetectorGainFollowsTheMakeup)
{
    CompressorDetector detector;
    detector.setUp ({ 44100, 3.66f, -6.72f, 8.4f, 0.018206645f, 0.12016386f, 34.4f });

    struct Case
    {
        const char* change;
        void (*apply) (CompressorDetector&);
        float makeupDb;
    };
    // The rows are applied one after another to the same detector. So the "threshold" row still
    // has ratio 3.66, giving 48·(1 - 1/3.66)/2 ≈ 17.4426, and the "ratio" row then gives 22.8.
    const Case table[] = {
        { "set up", [] (CompressorDetector&) {}, 2.442f },
        { "mode off", [] (CompressorDetector& d) { d.setMode (false); }, 0.0f },
        { "mode on", [] (CompressorDetector& d) { d.setMode (true); }, 2.442f },
        { "threshold", [] (CompressorDetector& d) { d.setThreshold (-48.0f); }, 17.4426f },
        { "ratio", [] (CompressorDetector& d) { d.setRatio (20.0f); }, 22.8f },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.change);
        row.apply (detector);
        // An input of 0.001 (-60 dB) is below every knee here, so the output is the make-up gain
        // alone. It must match from the very first sample after a change, which shows there is no
        // smoothing.
        for (int t = 0; t < 3; ++t)
            EXPECT_NEAR (detector.detect (0.001f), decibelsToSample (row.makeupDb), decibelsToSample (row.makeupDb) * 1.0e-5f) << "sample " << t;
    }
}
