/*
 * Checks the whole band compressor. It turns look-ahead and lead times into sample counts, passes
 * audio through the look-ahead delay, runs its level detector the lead ahead of that audio, and
 * ends with a limiter that has a soft knee at 0 dB. The tests cover sample counts, bypass while
 * unconfigured, the limiter curve, timing of audio and gain, steady-state compression, a
 * sample-rate change that keeps the ring, and equality of block and per-sample processing.
 */
#include "engine/dsp/BandCompressor.h"

#include "engine/dsp/BitwiseEqual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
BandCompressor::Settings settingsWith (int rate, float lookahead, float lead)
{
    // The fields are rate, look-ahead time, lead time, sidechain corner, ratio, threshold, knee,
    // attack and release, followed by 3.0, which matches the three-decibel limiter knee tested
    // below.
    return { rate, lookahead, lead, 34.4f, 4.0f, -20.0f, 8.4f, 0.018206645f, 0.12016386f, 3.0f };
}

// Ratio 1: the detector never changes the gain, so only the limiter acts.
BandCompressor::Settings limiterOnly()
{
    auto settings = settingsWith (44100, 0.0f, 0.0f);
    // Ratio 1 gives a slope of 0 and a make-up of 0, so the detector's gain stays at unity.
    settings.ratio = 1.0f;
    return settings;
}

float decibelsToSample (float decibels)
{
    return (float) std::pow (10.0, decibels / 20.0);
}
} // namespace

TEST (BandCompressor, LookaheadAndLeadInSamples)
{
    struct Case
    {
        int rate;
        float lookaheadTime, leadTime;
        int lookahead, lead, detectorDelay;
    };
    // Counts are the rate times the time, rounded: 44100·0.0092 = 405.72 becomes 406. The detector
    // delay is the look-ahead minus the lead: 882 - 406 = 476. A zero look-ahead forces the lead
    // to 0 as well.
    const Case table[] = {
        { 44100, 0.02f, 0.02f, 882, 882, 0 },
        { 44100, 0.02f, 0.0092f, 882, 406, 476 },
        { 44100, 0.02f, 0.0056f, 882, 247, 635 },
        { 48000, 0.02f, 0.0092f, 960, 442, 518 },
        { 48000, 0.02f, 0.0056f, 960, 269, 691 },
        { 192000, 0.02f, 0.02f, 3840, 3840, 0 },
        { 44100, 0.0f, 0.0f, 0, 0, 0 },
        { 44100, 0.01f, 0.02f, 441, 441, 0 },      // a lead beyond the look-ahead is cut to it
        { 44100, 1.0f, 0.0f, 9999, 0, 9999 },     // the ring holds at most 9999 samples
        { 192000, 0.0f, 0.0056f, 0, 0, 0 },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (testing::Message() << row.rate << " Hz, " << row.lookaheadTime << " s, lead " << row.leadTime);
        BandCompressor compressor;
        compressor.configure (settingsWith (row.rate, row.lookaheadTime, row.leadTime));
        EXPECT_EQ (compressor.getLookahead(), row.lookahead);
        EXPECT_EQ (compressor.getLead(), row.lead);
        EXPECT_EQ (compressor.getDetectorDelay(), row.detectorDelay);
    }
}

TEST (BandCompressor, UnconfiguredPassesSamplesUnchanged)
{
    BandCompressor compressor;
    for (float x : { 0.25f, -3.0f, 1.0f })
    {
        float left = x, right = -x;
        compressor.processSample (left, right);
        EXPECT_EQ (left, x);
        EXPECT_EQ (right, -x);
    }

    // Beside a configured one, in one call: only the configured one acts.
    BandCompressor configured;
    // A constant 3.0 on the configured compressor is brought down to the limiter's ceiling of 1.0
    // on both channels. The unconfigured one in the same processBlocks call leaves its samples
    // untouched.
    configured.configure (limiterOnly());
    BandCompressor* both[] = { &compressor, &configured };
    std::vector<float> loudLeft (100, 3.0f), loudRight (100, -3.0f), otherLeft (100, 3.0f), otherRight (100, -3.0f);
    float* left[] = { loudLeft.data(), otherLeft.data() };
    float* right[] = { loudRight.data(), otherRight.data() };
    BandCompressor::processBlocks (both, 2, left, right, 100);
    EXPECT_EQ (loudLeft.back(), 3.0f);
    EXPECT_EQ (loudRight.back(), -3.0f);
    EXPECT_NEAR (otherLeft.back(), 1.0f, 1.0e-6f);
    EXPECT_NEAR (otherRight.back(), -1.0f, 1.0e-6f);
}

TEST (BandCompressor, LimiterAtZeroDecibelsWithAThreeDecibelKnee)
{
    struct Case
    {
        float in, out;
    };
    // The knee spans -1.5 to +1.5 dB and acts with a slope of -1. At 0 dB this gives 1.5²·(-1)/6 =
    // -0.375 dB, which is 0.95775. 1.1885022 is +1.5 dB, the knee end, so it and every louder
    // input come out at exactly 1.0.
    const Case table[] = {
        { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 1.0f, 0.95775f }, { -1.0f, -0.95775f },
        { 1.1885022f, 1.0f }, { 2.0f, 1.0f }, { -3.0f, -1.0f }, { 1000.0f, 1.0f },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.in);
        BandCompressor compressor;
        compressor.configure (limiterOnly());
        float left = row.in, right = 0.5f;
        compressor.processSample (left, right);
        EXPECT_NEAR (left, row.out, 2.0e-5f);
        // The quiet right channel stays at 0.5 beside a loud left one, so the limiter's gain is
        // not shared between channels.
        EXPECT_NEAR (right, 0.5f, 1.0e-6f) << "each channel is limited on its own";
    }
}

// A quiet impulse (below the knee) comes out the look-ahead later, raised by the make-up.
TEST (BandCompressor, AudioIsDelayedByTheLookahead)
{
    for (int rate : { 44100, 48000, 192000 })
    {
        SCOPED_TRACE (rate);
        BandCompressor compressor;
        compressor.configure (settingsWith (rate, 0.02f, 0.0092f));
        const int lookahead = compressor.getLookahead();
        // With threshold -20 and ratio 4 the make-up is 7.5 dB.
        const float makeupGain = decibelsToSample (compressor.getDetector().getMakeup());

        for (int t = 0; t <= lookahead + 10; ++t)
        {
            float left = t == 0 ? 0.001f : 0.0f, right = 0.0f;
            compressor.processSample (left, right);
            // The -60 dB impulse must appear only at the tick equal to the look-ahead, and every
            // other tick must be silent.
            ASSERT_NEAR (left, t == lookahead ? 0.001f * makeupGain : 0.0f, 1.0e-9f) << "tick " << t;
            ASSERT_EQ (right, 0.0f);
        }
    }
}

// The gain starts to fall when the detector sees a loud sample, lead samples before the
// sample itself reaches the output.
TEST (BandCompressor, DetectorRunsTheLeadAheadOfTheAudio)
{
    BandCompressor compressor;
    compressor.configure (settingsWith (44100, 0.02f, 0.0092f));
    const int detectorDelay = compressor.getDetectorDelay();
    // 882 samples of look-ahead minus 406 of lead.
    ASSERT_EQ (detectorDelay, 476);

    const float carrier = 0.001f;
    const int spikeAt = 2000;
    std::vector<float> right;
    // The loop runs until the spike itself reaches the output, 882 ticks after it enters.
    for (int t = 0; t < spikeAt + 882 + 1; ++t)
    {
        // The spike goes only into the left channel, but its effect is read on the right channel's
        // quiet carrier. This shows the detector's gain acts on both channels.
        float l = t == spikeAt ? 1.0f : 0.0f, r = carrier;
        compressor.processSample (l, r);
        right.push_back (r);
    }

    // The right channel stays at its quiet resting level until output tick spikeAt + 476. There it
    // must drop, 406 ticks before the spike leaves the output.
    const float settled = right[(size_t) (spikeAt + detectorDelay - 1)];
    EXPECT_NEAR (right[(size_t) (spikeAt - 10)], settled, 1.0e-7f);
    EXPECT_LT (right[(size_t) (spikeAt + detectorDelay)], settled * 0.999f);
}

// Steady state on a 1 kHz sine: a loud one is turned down relative to a quiet one.
TEST (BandCompressor, LoudMaterialIsCompressedQuietMaterialIsNot)
{
    struct Case
    {
        float levelDb, minimumReductionDb, maximumReductionDb;
    };
    // At -50 dB the reduction must be within ±0.01 dB. At -6 dB the sine sits above the knee and
    // must lose between 3 and 12 dB.
    const Case table[] = { { -50.0f, -0.01f, 0.01f }, { -6.0f, 3.0f, 12.0f } };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.levelDb);
        BandCompressor compressor;
        compressor.configure (settingsWith (44100, 0.0f, 0.0f));
        const float makeupDb = compressor.getDetector().getMakeup();
        const float amplitude = decibelsToSample (row.levelDb);

        float peak = 0.0f;
        for (int t = 0; t < 3 * 44100; ++t)
        {
            float l = amplitude * (float) std::sin (2.0 * 3.141592653589793 * 1000.0 * t / 44100.0), r = l;
            compressor.processSample (l, r);
            // Only the third second is measured, after the envelope has settled.
            if (t >= 2 * 44100)
                peak = std::max (peak, std::fabs (l));
        }

        // The reduction is what the input level plus the make-up would give, minus the measured
        // output peak, all in dB.
        const float reductionDb = row.levelDb + makeupDb - 20.0f * std::log10 (peak);
        EXPECT_GE (reductionDb, row.minimumReductionDb);
        EXPECT_LE (reductionDb, row.maximumReductionDb);
    }
}

// A new rate moves the read position without clearing: older samples come out at once.
TEST (BandCompressor, SetSampleRateKeepsTheRingContents)
{
    BandCompressor compressor;
    compressor.configure (settingsWith (44100, 0.02f, 0.02f));
    float l = 0.0f, r = 0.0f;
    for (int t = 0; t < 2000; ++t)
    {
        // The values stay below 0.01, which is about -40 dB and below the knee, so the gain is the
        // make-up alone throughout.
        l = r = 1.0e-4f * (float) (t % 100);
        compressor.processSample (l, r);
    }

    // Look-ahead and lead are both 0.02 s, so the detector delay stays 0 and only the audio read
    // position moves.
    compressor.setSampleRate (48000);
    EXPECT_EQ (compressor.getLookahead(), 960);
    EXPECT_EQ (compressor.getLead(), 960);

    const float makeupGain = decibelsToSample (compressor.getDetector().getMakeup());
    l = r = 0.0f;
    compressor.processSample (l, r);
    // The first tick after the change reads the input from 960 ticks earlier, tick 1040, whose
    // value is 1e-4·40.
    EXPECT_NEAR (l, 1.0e-4f * (float) ((2000 - 960) % 100) * makeupGain, 1.0e-7f);
    // The attack coefficient must also have been recomputed for the new rate.
    EXPECT_NEAR (compressor.getDetector().getEnvelope().attackCoefficient,
                 DetectorEnvelope::coefficientFor (0.018206645f, 48000), 0.0f);
}

// Runs of any length give, bit for bit, what the same samples give one at a time: quiet
// stretches, loud ones the detector works on and peaks the limiter takes, with and without
// look-ahead.
TEST (BandCompressor, BlocksMatchSampleBySample)
{
    std::vector<float> left, right;
    std::uint32_t seed = 11u;
    for (int t = 0; t < 6000; ++t)
    {
        // A linear congruential generator with a fixed seed makes the signal the same on every
        // run.
        seed = seed * 1664525u + 1013904223u;
        // Three stretches of 2000 samples each: quiet, loud enough for the detector, and above the
        // limiter.
        const float level = t < 2000 ? 0.002f : (t < 4000 ? 0.6f : 2.5f);
        // The top 24 bits of the seed are mapped into [-1, 1) and scaled by the stretch level.
        left.push_back (level * ((float) (seed >> 8) / 8388608.0f - 1.0f));
        // The right channel is tied to the left but differs from it, with an offset on even ticks.
        right.push_back (-0.5f * left.back() + (t % 2 == 0 ? 0.1f : 0.0f) * level);
    }

    struct Case
    {
        float lookahead, lead;
    };
    for (const auto& design : { Case { 0.0f, 0.0f }, Case { 0.02f, 0.0092f } })
    {
        BandCompressor reference;
        reference.configure (settingsWith (44100, design.lookahead, design.lead));
        std::vector<float> expectedLeft = left, expectedRight = right;
        for (size_t t = 0; t < left.size(); ++t)
            reference.processSample (expectedLeft[t], expectedRight[t]);

        // The sizes fall on, just below and just above multiples of 4 and 64. Because 6000 is not
        // a multiple of most of them, the last block is shorter than the rest.
        for (int blockSize : { 1, 3, 4, 61, 64, 67, 1000 })
        {
            SCOPED_TRACE (testing::Message() << "look-ahead " << design.lookahead << ", blocks of " << blockSize);
            BandCompressor compressor;
            compressor.configure (settingsWith (44100, design.lookahead, design.lead));
            std::vector<float> outLeft = left, outRight = right;
            for (int start = 0; start < (int) left.size(); start += blockSize)
            {
                const int n = std::min (blockSize, (int) left.size() - start);
                compressor.processBlock (outLeft.data() + start, outRight.data() + start, n);
            }
            for (size_t t = 0; t < left.size(); ++t)
            {
                ASSERT_TRUE (bitwiseEqual (outLeft[t], expectedLeft[t])) << "sample " << t << ": " << outLeft[t] << " vs " << expectedLeft[t];
                ASSERT_TRUE (bitwiseEqual (outRight[t], expectedRight[t])) << "sample " << t;
            }
        }
    }
}
