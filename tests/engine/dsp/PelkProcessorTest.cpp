/*
 * Checks a stereo processor that splits each sample into low, mid and high bands with a crossover,
 * runs per-slot compressors on the bands and their sum, and applies drive, band weights, make-up
 * and output gain. Each test builds a section through makeSection, which repeats the owner's order
 * of settings, sample-rate change, smoother reset and band update. It then feeds generated signals
 * through process and compares the output, or the exposed band values, slots and smoother states,
 * with tabulated expectations. Several tests feed the same input two ways (in place or separate
 * buffers, blocks or one call, frames or runs) and require bit-identical output.
 */
#include "engine/dsp/PelkProcessor.h"

#include "engine/dsp/BitwiseEqual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// Per-test settings for makeSection; the defaults give 44.1 kHz, amount 0.125, band set 0 (set B,
// no look-ahead), compression mode on and no make-up. Band set and mode act as switches at 0.5:
// the rows with 0.49 behave like 0.
struct Setup
{
    float rate = 44100.0f;
    float compression = 0.125f; // 0.5 x the default "Compression" of 0.25
    float bandSet = 0.0f;
    float mode = 1.0f;
    float makeup = 0.0f;
};

// The owner's set-up: construction at 44.1 kHz, its settings, prepare at the rate, and the
// block settings already settled.
std::unique_ptr<PelkProcessor> makeSection (const Setup& setup = {})
{
    // Construction always uses 44.1 kHz; the rate under test arrives only through setSampleRate
    // below, so every other rate also goes through a rate change.
    auto section = std::make_unique<PelkProcessor> (44100.0f);
    section->setDrive (0.35f);
    // This first updateBands runs at amount 1 with set A still active. The second, after
    // setBandSet, sets up whichever set is then active, so set A keeps the amount-1 bands until it
    // is switched in again.
    section->compressionAmount.setTarget (1.0f);
    section->updateBands();
    section->outputGain.setTarget (1.0f);
    section->bassWeight.setTarget (1.0f);
    section->midWeight.setTarget (1.0f);
    section->trebleWeight.setTarget (1.0f);
    section->setBandSet (setup.bandSet);
    section->updateBands();
    section->setCompressionMode (setup.mode);
    section->makeupAmount.setTarget (setup.makeup);

    // The rate change comes after all construction-time settings and before the test's compression
    // amount, so the crossovers restart with these settings in place.
    section->setSampleRate (setup.rate);
    section->compressionAmount.setTarget (setup.compression);
    // resetSmoothers follows the last setTarget and precedes the last updateBands. The tests
    // expect the bands to match the requested amount at once: amount 0.125 gives a low-slot
    // threshold of -11.88.
    section->resetSmoothers();
    section->updateBands();
    return section;
}

struct Stereo
{
    std::vector<float> left, right;
};

// The same buffers serve as input and output, so the returned copy holds the processed audio; the
// argument is taken by value, so the caller's signal is left as it was.
Stereo processInPlace (PelkProcessor& section, Stereo audio)
{
    section.process (audio.left.data(), audio.right.data(), audio.left.data(), audio.right.data(), (int) audio.left.size());
    return audio;
}

// The same constant on both channels; the tests use it for quiet settling signals, for silence and
// as zeroed output buffers.
Stereo constant (float x, int frames)
{
    return { std::vector<float> ((size_t) frames, x), std::vector<float> ((size_t) frames, x) };
}

// Deterministic full-scale noise.
std::vector<float> noise (int frames, std::uint32_t seed)
{
    std::vector<float> out;
    for (int t = 0; t < frames; ++t)
    {
        // One linear congruential step with 32-bit wraparound, so a given seed always yields the
        // same sequence.
        seed = seed * 1664525u + 1013904223u;
        // seed >> 8 keeps the top 24 bits (0 to 16777215); dividing by 2^23 gives 0 to just under
        // 2, so samples lie in [-1, 1).
        out.push_back ((float) (seed >> 8) / 8388608.0f - 1.0f);
    }
    return out;
}

float peakOf (const Stereo& audio)
{
    float peak = 0.0f;
    for (const auto* channel : { &audio.left, &audio.right })
        for (float x : *channel)
            peak = std::max (peak, std::isfinite (x) ? std::fabs (x) : INFINITY);
    return peak;
}

double decibelsToGain (double decibels)
{
    // Example: 6 dB gives about 1.995, and -20 dB gives 0.1.
    return std::pow (10.0, decibels / 20.0);
}

// The linear factor the output-law test expects the drive set by makeSection to contribute on a
// quiet constant.
constexpr float defaultDrive = 0.7065f;
} // namespace

// Checks the two coefficients that prepare derives from the rate, to 1e-7. Both shrink as the rate
// rises, from about 0.24 and 0.49 at 44.1 kHz to about 0.056 and 0.115 at 192 kHz.
TEST (PelkCrossover, CoefficientsAtTheRate)
{
    struct Case
    {
        int rate;
        double c1, c2;
    };
    const Case table[] = {
        { 44100, 0.2413345, 0.4948954 },
        { 48000, 0.2218104, 0.4554272 },
        { 192000, 0.0555598, 0.1148013 },
    };

    for (const auto& row : table)
    {
        PelkProcessor::Crossover crossover;
        crossover.prepare (row.rate);
        EXPECT_NEAR (crossover.c1, row.c1, 1.0e-7) << row.rate;
        EXPECT_NEAR (crossover.c2, row.c2, 1.0e-7) << row.rate;
    }
}

TEST (PelkCrossover, BandsAddUpToTheInputThreeSamplesEarlier)
{
    for (int rate : { 44100, 96000, 192000 })
    {
        SCOPED_TRACE (rate);
        PelkProcessor::Crossover crossover;
        crossover.prepare (rate);
        const auto input = noise (5000, 7u);
        // The three bands must sum back to the input delayed by exactly three samples, to 1e-12.
        // The first three sums are zero because the crossover starts with cleared state.
        for (size_t t = 0; t < input.size(); ++t)
        {
            const auto bands = crossover.split (input[t]);
            const double expected = t >= 3 ? input[t - 3] : 0.0;
            ASSERT_NEAR (bands.low + bands.mid + bands.high, expected, 1.0e-12) << "sample " << t;
        }
    }
}

TEST (PelkProcessor, ConstructionStartValues)
{
    PelkProcessor section (44100.0f);
    EXPECT_EQ (section.getSampleRate(), 44100.0f);
    // 882 samples is 20 ms at 44.1 kHz, and only set A has a look-ahead, so set A is active after
    // construction; makeSection's default band set of 0 later switches to set B.
    EXPECT_EQ (section.getActiveSlot (PelkProcessor::lowSlot).getLookahead(), 882) << "set A is active";

    struct Case
    {
        const LinearSmoother& smoother;
        float value;
    };
    // Each smoother starts settled: its current value already equals its target and it is not
    // ramping.
    const Case table[] = {
        { section.bassWeight, 0.8f }, { section.midWeight, 0.8f }, { section.trebleWeight, 0.8f },
        { section.drive, 0.35f },     { section.outputGain, 1.0f }, { section.compressionAmount, 1.0f },
        { section.makeupAmount, 0.0f },
    };
    for (const auto& row : table)
    {
        EXPECT_EQ (row.smoother.target, row.value);
        EXPECT_EQ (row.smoother.current, row.value);
        EXPECT_FALSE (row.smoother.isRamping());
    }

    // At amount 1 every slot's threshold is -48 dB, matching the amount-1 row of the next test.
    for (int slot = 0; slot < PelkProcessor::slotCount; ++slot)
        EXPECT_EQ (section.getBandValues().thresholds[(size_t) slot], -48.0f) << "compression amount 1";
}

TEST (PelkProcessor, UpdateBandsFollowsTheCompressionAmount)
{
    struct Case
    {
        float amount;
        float t[4], r[4];
    };
    // Thresholds and ratios are linear in the amount. Slot 0's threshold runs from -6.72 at 0 by
    // -41.28 per unit to -48 at 1, and its ratio from 3.66 by 12.92 per unit, e.g. 3.66 + 12.92 x
    // 0.5 = 10.12. Both band sets share this table.
    const Case table[] = {
        { 0.0f, { -6.72f, -7.68f, -7.68f, -5.28f }, { 3.66f, 2.9f, 3.47f, 3.47f } },
        { 0.25f, { -17.04f, -17.76f, -17.76f, -15.96f }, { 6.89f, 6.605f, 4.135f, 7.6025f } },
        { 0.5f, { -27.36f, -27.84f, -27.84f, -26.64f }, { 10.12f, 10.31f, 4.8f, 11.735f } },
        { 1.0f, { -48.0f, -48.0f, -48.0f, -48.0f }, { 16.58f, 17.72f, 6.13f, 20.0f } },
    };

    for (float bandSet : { 0.0f, 1.0f })
    {
        auto section = makeSection ({ 44100.0f, 0.125f, bandSet });
        for (const auto& row : table)
        {
            SCOPED_TRACE (testing::Message() << "amount " << row.amount << ", band set " << bandSet);
            // jumpTo skips the ramp, so this updateBands already sees the new amount.
            section->compressionAmount.jumpTo (row.amount);
            section->updateBands();
            const auto& values = section->getBandValues();
            for (size_t slot = 0; slot < 4; ++slot)
            {
                EXPECT_NEAR (values.thresholds[slot], row.t[slot], 1.0e-4f) << "slot " << slot;
                EXPECT_NEAR (values.ratios[slot], row.r[slot], 1.0e-4f) << "slot " << slot;

                // The active slot's gain computer must hold exactly the published values
                // (EXPECT_EQ, not a tolerance).
                const auto& computer = section->getActiveSlot ((int) slot).getDetector().getGainComputer();
                EXPECT_EQ (computer.getThreshold(), values.thresholds[slot]);
                EXPECT_EQ (computer.getRatio(), values.ratios[slot]);
            }
        }
    }
}

// The set that becomes active was last set up at another compression amount; it takes the
// current bands even though the amount has not moved since.
TEST (PelkProcessor, SwitchedInBandSetTakesTheCurrentBands)
{
    auto section = makeSection ({ 44100.0f, 0.125f, 0.0f });
    // Set A was last updated by makeSection at amount 1. Alternating 1, 0, 1 makes each switch
    // land on a set with older bands. -11.88 is halfway between the -6.72 and -17.04 of amounts 0
    // and 0.25, i.e. the current 0.125.
    for (float bandSet : { 1.0f, 0.0f, 1.0f })
    {
        SCOPED_TRACE (bandSet);
        section->setBandSet (bandSet);
        section->updateBands();
        const auto& values = section->getBandValues();
        EXPECT_NEAR (values.thresholds[PelkProcessor::lowSlot], -11.88f, 1.0e-4f);
        for (size_t slot = 0; slot < PelkProcessor::slotCount; ++slot)
        {
            const auto& computer = section->getActiveSlot ((int) slot).getDetector().getGainComputer();
            EXPECT_EQ (computer.getThreshold(), values.thresholds[slot]) << "slot " << slot;
            EXPECT_EQ (computer.getRatio(), values.ratios[slot]) << "slot " << slot;
        }
    }
}

TEST (PelkProcessor, BandSetsDifferInLookaheadAndLead)
{
    struct Case
    {
        float bandSet, rate;
        int lookahead;
        int leads[4];
    };
    // Set A (band set 0.5 or more) has a 20 ms look-ahead at every rate: 882, 960 and 3840
    // samples. Slots 0 and 3 lead by the whole look-ahead, and slots 1 and 2 by less, roughly in
    // proportion to the rate. Set B (0 or 0.49) has neither.
    const Case table[] = {
        { 1.0f, 44100.0f, 882, { 882, 406, 247, 882 } },
        { 0.5f, 48000.0f, 960, { 960, 442, 269, 960 } },
        { 1.0f, 192000.0f, 3840, { 3840, 1767, 1076, 3840 } },
        { 0.0f, 44100.0f, 0, { 0, 0, 0, 0 } },
        { 0.49f, 192000.0f, 0, { 0, 0, 0, 0 } },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (testing::Message() << "switch " << row.bandSet << " at " << row.rate);
        // No updateBands follows setBandSet here: look-ahead and lead are expected as soon as the
        // set is switched.
        auto section = makeSection ({ row.rate });
        section->setBandSet (row.bandSet);
        for (int slot = 0; slot < PelkProcessor::slotCount; ++slot)
        {
            EXPECT_EQ (section->getActiveSlot (slot).getLookahead(), row.lookahead) << "slot " << slot;
            EXPECT_EQ (section->getActiveSlot (slot).getLead(), row.leads[slot]) << "slot " << slot;
        }
    }
}

// Set A delays the audio by two 20 ms look-aheads (band compressor, then sum compressor).
TEST (PelkProcessor, SetAIsLateByTwoLookaheadsSetBIsNot)
{
    for (float bandSet : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (bandSet);
        auto section = makeSection ({ 44100.0f, 0.125f, bandSet });
        const auto out = processInPlace (*section, constant (0.1f, 2000));
        // Set A's first non-zero sample is at 2 x 882 = 1764, and every earlier sample must be
        // exactly zero; set B must already answer on sample 0.
        const size_t firstSound = bandSet >= 0.5f ? 2 * 882 : 0;
        for (size_t t = 0; t < firstSound; ++t)
            ASSERT_EQ (out.left[t], 0.0f) << "sample " << t;
        EXPECT_GT (std::fabs (out.left[firstSound]), 1.0e-4f);
        EXPECT_GT (std::fabs (out.right[firstSound]), 1.0e-4f);
    }
}

TEST (PelkProcessor, SetSampleRateReportsAChangeAndRestartsTheCrossovers)
{
    auto section = makeSection();
    Stereo audio { noise (1000, 1u), noise (1000, 2u) };
    // Processing noise leaves non-zero crossover state, which the next checks use to see whether a
    // call restarted it.
    processInPlace (*section, audio);
    const double stateBefore = section->getCrossover().s3[0];
    ASSERT_NE (stateBefore, 0.0);

    // Requests within one hertz of the current rate, up or down, report false and change neither
    // the rate nor the crossover state.
    EXPECT_FALSE (section->setSampleRate (44100.5f));
    EXPECT_FALSE (section->setSampleRate (44099.0f));
    EXPECT_EQ (section->getSampleRate(), 44100.0f);
    EXPECT_EQ (section->getCrossover().s3[0], stateBefore);

    // A real change reports true, takes the new rate, recomputes both channels' coefficients
    // (0.2218104 is the 48 kHz value from the coefficient table) and zeroes the listed state.
    EXPECT_TRUE (section->setSampleRate (48000.0f));
    EXPECT_EQ (section->getSampleRate(), 48000.0f);
    for (int channel : { 0, 1 })
    {
        const auto& crossover = section->getCrossover();
        EXPECT_NEAR (crossover.c1[channel], 0.2218104, 1.0e-7);
        for (double state : { crossover.s0[channel], crossover.s3[channel], crossover.t0[channel], crossover.t3[channel], crossover.h1[channel], crossover.h3[channel] })
            EXPECT_EQ (state, 0.0);
    }

    // The comparison is against the rate now held, 48000, so 48000.9 again counts as no change.
    EXPECT_FALSE (section->setSampleRate (48000.9f));
    EXPECT_TRUE (section->setSampleRate (192000.0f));
    // After the move to 192 kHz, the sum slot's set A look-ahead is 3840 samples, again 20 ms, so
    // the look-ahead follows the rate.
    section->setBandSet (1.0f);
    EXPECT_EQ (section->getActiveSlot (PelkProcessor::sumSlot).getLookahead(), 3840);
}

TEST (PelkProcessor, SilenceInGivesSilenceOut)
{
    for (float rate : { 44100.0f, 192000.0f })
    {
        for (float bandSet : { 0.0f, 1.0f })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, band set " << bandSet);
            auto section = makeSection ({ rate, 0.125f, bandSet });
            // One second of zeros at each rate must give a peak under 1e-6 with either band set.
            EXPECT_LT (peakOf (processInPlace (*section, constant (0.0f, (int) rate))), 1.0e-6f);
        }
    }
}

TEST (PelkProcessor, FullScaleInputStaysBounded)
{
    // Four full-scale signals: DC, independent noise on each channel, a square wave with
    // 220-sample half periods, and an alternation at Nyquist with the right channel in opposite
    // polarity.
    const int frames = 20000;
    std::vector<Stereo> signals;
    signals.push_back (constant (1.0f, frames));
    signals.push_back ({ noise (frames, 3u), noise (frames, 4u) });
    Stereo square = constant (1.0f, frames), nyquist = constant (1.0f, frames);
    for (size_t t = 0; t < (size_t) frames; ++t)
    {
        square.left[t] = square.right[t] = (t / 220) % 2 == 0 ? 1.0f : -1.0f;
        nyquist.left[t] = t % 2 == 0 ? 1.0f : -1.0f;
        nyquist.right[t] = -nyquist.left[t];
    }
    signals.push_back (square);
    signals.push_back (nyquist);

    for (float rate : { 44100.0f, 192000.0f })
        for (float bandSet : { 0.0f, 1.0f })
            for (float compression : { 0.0f, 0.125f, 0.5f })
                for (size_t s = 0; s < signals.size(); ++s)
                {
                    SCOPED_TRACE (testing::Message() << rate << " Hz, band set " << bandSet << ", amount " << compression << ", signal " << s);
                    auto section = makeSection ({ rate, compression, bandSet });
                    // The peak may exceed full scale by at most 1e-5 for every rate, band set,
                    // amount and signal.
                    EXPECT_LE (peakOf (processInPlace (*section, signals[s])), 1.0f + 1.0e-5f);
                }

    // Mode 0 (compression mode off) at amount 0.5 on the noise signal; every section in the grid
    // above keeps mode 1.
    auto uncompressed = makeSection ({ 44100.0f, 0.5f, 0.0f, 0.0f });
    EXPECT_LE (peakOf (processInPlace (*uncompressed, signals[1])), 1.0f + 1.0e-5f);
}

// A quiet constant settles below every knee, where each compressor is a fixed make-up gain and
// the side chains see nothing: the output law can be read off directly.
TEST (PelkProcessor, OutputLawInBothCompressionModes)
{
    struct Case
    {
        float mode, amount, makeup;
        double makeupDb; // band-0 make-up (mode on only) plus sum make-up
        double law;      // (1 + B) (1 - B / 2) when on, 10 D + 1 when off
    };
    // B is the amount: at 0.125 the law is (1 + 0.125)(1 - 0.0625) = 1.125 x 0.9375. D is the
    // make-up: 0.5 gives 10 x 0.5 + 1 = 6. With mode on the make-up has no effect (rows two and
    // three agree), and mode 0.49 counts as off.
    const Case table[] = {
        { 1.0f, 0.125f, 0.0f, 4.81393 + 4.35087, 1.125 * 0.9375 },
        { 1.0f, 0.5f, 0.0f, 12.32822 + 12.18493, 1.5 * 0.75 },
        { 1.0f, 0.5f, 0.3f, 12.32822 + 12.18493, 1.5 * 0.75 },
        { 0.0f, 0.125f, 0.0f, 4.35087, 1.0 },
        { 0.0f, 0.125f, 0.5f, 4.35087, 6.0 },
        { 0.49f, 0.5f, 0.25f, 12.18493, 3.5 },
    };

    const float x = 0.001f;
    for (const auto& row : table)
    {
        SCOPED_TRACE (testing::Message() << "mode " << row.mode << ", amount " << row.amount << ", makeup " << row.makeup);
        auto section = makeSection ({ 44100.0f, row.amount, 0.0f, row.mode, row.makeup });
        // 4000 samples at 0.001 let the smoothers and detectors settle, so only the last sample is
        // compared, to a relative 1e-4.
        const auto out = processInPlace (*section, constant (x, 4000));
        // Fourth row: 0.001 x 0.7065 x 10^(4.35087 / 20) x 1.0, about 0.001166.
        const double expected = x * defaultDrive * decibelsToGain (row.makeupDb) * row.law;
        EXPECT_NEAR (out.left.back(), expected, expected * 1.0e-4);
        EXPECT_NEAR (out.right.back(), expected, expected * 1.0e-4);
    }
}

// On a quiet constant the output is proportional to each of these settings, so the output
// traces their ramps.
TEST (PelkProcessor, SettingsRampOverTwoHundredFiftySixSamples)
{
    struct Case
    {
        const char* name;
        // A pointer to member, so one loop can double the target of each of these smoothers on a
        // fresh section.
        LinearSmoother PelkProcessor::*smoother;
    };
    const Case table[] = {
        { "outputGain", &PelkProcessor::outputGain },
        { "drive", &PelkProcessor::drive },
        { "bassWeight", &PelkProcessor::bassWeight },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.name);
        auto section = makeSection();
        // The settled output for the quiet constant; each ramped sample is expected as a multiple
        // of it.
        const float steady = processInPlace (*section, constant (0.001f, 4000)).left.back();

        auto& smoother = (*section).*row.smoother;
        smoother.setTarget (2.0f * smoother.target);
        const auto out = processInPlace (*section, constant (0.001f, 300));
        for (size_t k = 0; k < out.left.size(); ++k)
        {
            // The first ramped sample is already one step along: k = 0 expects 1 + 1/256, k = 127
            // expects 1.5, and from k = 255 on the output holds at twice the steady value.
            const float expected = steady * (k < 256 ? 1.0f + (float) (k + 1) / 256.0f : 2.0f);
            ASSERT_NEAR (out.left[k], expected, std::fabs (expected) * 1.0e-4f) << "sample " << k;
        }
    }
}

// The thresholds and ratios follow a compression ramp sample by sample.
TEST (PelkProcessor, BandsAreUpdatedEverySample)
{
    auto section = makeSection();
    // The amount ramps from 0.125 to 0.5 over 256 samples. After 128 samples it is 0.3125, which
    // gives -6.72 - 41.28 x 0.3125 = -19.62 and 3.66 + 12.92 x 0.3125 = 7.6975 for the low slot.
    section->compressionAmount.setTarget (0.5f);
    // No updateBands call follows, so process itself must refresh the band values during the ramp.
    processInPlace (*section, constant (0.0f, 128));
    EXPECT_NEAR (section->getBandValues().thresholds[PelkProcessor::lowSlot], -19.62f, 1.0e-3f);
    EXPECT_NEAR (section->getBandValues().ratios[PelkProcessor::lowSlot], 7.6975f, 1.0e-3f);
}

TEST (PelkProcessor, EmptyOrNegativeCountsWriteNothing)
{
    for (int n : { 0, -1, -256 })
    {
        auto section = makeSection();
        const float in[2] = { 0.5f, 0.5f };
        float left[2] = { 7.0f, 7.0f }, right[2] = { 7.0f, 7.0f };
        // Zero and negative counts must leave both outputs untouched; any processed sample would
        // overwrite the 7.
        section->process (in, in, left, right, n);
        EXPECT_EQ (left[0], 7.0f) << n;
        EXPECT_EQ (right[0], 7.0f) << n;
    }
}

TEST (PelkProcessor, NullRightChannelsReadSilenceAndWriteNothing)
{
    const auto input = noise (3000, 9u);
    const std::vector<float> zeros (input.size(), 0.0f);

    auto reference = makeSection();
    // The reference run, with an explicit silent right channel.
    const auto expected = processInPlace (*reference, { input, zeros });

    auto section = makeSection();
    std::vector<float> left (input.size());
    // A null right input must read as silence, and with a null right output only left is written.
    section->process (input.data(), nullptr, left.data(), nullptr, (int) input.size());
    EXPECT_EQ (left, expected.left);

    auto withRightOut = makeSection();
    std::vector<float> right (input.size(), 0.0f);
    // left is written again here but not compared; right must match the reference's right output.
    withRightOut->process (input.data(), nullptr, left.data(), right.data(), (int) input.size());
    EXPECT_EQ (right, expected.right);
}

TEST (PelkProcessor, InPlaceMatchesSeparateBuffers)
{
    const Stereo input { noise (3000, 5u), noise (3000, 6u) };

    // Set A at amount 0.5 adds look-ahead and compression. Aliased and separate buffers must give
    // identical vectors.
    auto inPlace = makeSection ({ 44100.0f, 0.5f, 1.0f });
    const auto expected = processInPlace (*inPlace, input);

    auto separate = makeSection ({ 44100.0f, 0.5f, 1.0f });
    Stereo out = constant (0.0f, 3000);
    separate->process (input.left.data(), input.right.data(), out.left.data(), out.right.data(), 3000);
    EXPECT_EQ (out.left, expected.left);
    EXPECT_EQ (out.right, expected.right);
}

namespace
{
// Drums, a silence long enough for every detector to release completely, and drums again.
Stereo drumsAroundASilence (float silenceValue)
{
    // One second of drums, 13 seconds of silenceValue, then one second of drums: 661500 frames at
    // 44.1 kHz.
    const int drumFrames = 44100, silenceFrames = 13 * 44100;
    Stereo audio = constant (silenceValue, 2 * drumFrames + silenceFrames);
    for (int t = 0; t < drumFrames; ++t)
    {
        // A decaying sine with a 0.9 peak, restarting every 5000 samples; the second copy starts
        // right after the silence.
        const float hit = 0.9f * std::exp (-(float) (t % 5000) / 800.0f) * (float) std::sin (0.0256 * (t % 5000));
        for (size_t at : { (size_t) t, (size_t) (t + drumFrames + silenceFrames) })
        {
            audio.left[at] = hit;
            // The right channel is the left inverted at half level, so the two channels differ.
            audio.right[at] = -0.5f * hit;
        }
    }
    return audio;
}
} // namespace

// Processed in host-sized blocks, a settled silence can be skipped; the output must stay what
// one uninterrupted call gives, also when a setting changes during the silence.
TEST (PelkProcessor, SettledSilenceInBlocksMatchesOneCall)
{
    struct Case
    {
        const char* name;
        float bandSet;
        float silenceValue;
        void (*change) (PelkProcessor&);
    };
    const Case table[] = {
        { "nothing changes", 0.0f, 0.0f, [] (PelkProcessor&) {} },
        { "set A", 1.0f, 0.0f, [] (PelkProcessor&) {} },
        { "negative zeros", 0.0f, -0.0f, [] (PelkProcessor&) {} },
        { "mode off", 0.0f, 0.0f, [] (PelkProcessor& s) { s.setCompressionMode (0.0f); } },
        { "gain jump", 0.0f, 0.0f, [] (PelkProcessor& s) { s.outputGain.jumpTo (0.5f); } },
        { "amount jump", 1.0f, 0.0f, [] (PelkProcessor& s) { s.compressionAmount.jumpTo (0.3f); } },
        { "band set", 0.0f, 0.0f, [] (PelkProcessor& s) { s.setBandSet (1.0f); } },
        { "sample rate", 0.0f, 0.0f, [] (PelkProcessor& s) { s.setSampleRate (48000.0f); } },
    };

    const int blockFrames = 128;
    // 13 x 44100 / 128 truncates to 4478, so the boundary is frame 573184: a block start the loop
    // below reaches exactly, about 12 s after the drums stop.
    const int boundary = 13 * 44100 / blockFrames * blockFrames; // in the silence, once it has settled
    for (const auto& row : table)
    {
        SCOPED_TRACE (row.name);
        const auto input = drumsAroundASilence (row.silenceValue);
        const int frames = (int) input.left.size();

        auto whole = makeSection ({ 44100.0f, 0.125f, row.bandSet });
        Stereo expected = constant (0.0f, frames);
        // The reference processes up to the boundary in one call, applies the change, then
        // processes the rest in a second call.
        whole->process (input.left.data(), input.right.data(), expected.left.data(), expected.right.data(), boundary);
        row.change (*whole);
        whole->process (input.left.data() + boundary, input.right.data() + boundary, expected.left.data() + boundary,
                        expected.right.data() + boundary, frames - boundary);

        auto blocks = makeSection ({ 44100.0f, 0.125f, row.bandSet });
        Stereo out = input;
        for (int start = 0; start < frames; start += blockFrames)
        {
            // The boundary is a block start, so the block run applies the change at the same frame
            // as the reference.
            if (start == boundary)
                row.change (*blocks);
            // The last block is 124 frames, since 661500 is not a multiple of 128.
            const int n = std::min (blockFrames, frames - start);
            blocks->process (out.left.data() + start, out.right.data() + start, out.left.data() + start, out.right.data() + start, n);
        }

        for (size_t t = 0; t < (size_t) frames; ++t)
        {
            // Bit comparison: 0.0 and -0.0 count as different, which the negative-zeros row
            // exercises.
            ASSERT_TRUE (bitwiseEqual (out.left[t], expected.left[t])) << "sample " << t << ": " << out.left[t] << " vs " << expected.left[t];
            ASSERT_TRUE (bitwiseEqual (out.right[t], expected.right[t])) << "sample " << t;
        }
    }
}

// Frames taken one at a time (as while a setting ramps) and in long runs (once all stand still)
// give the same output bit for bit, across ramps that start and end inside a call.
TEST (PelkProcessor, FrameByFrameMatchesRuns)
{
    Stereo input { noise (6000, 21u), noise (6000, 22u) };
    for (size_t t = 0; t < input.left.size(); ++t)
    {
        // The first 1500 samples are quiet. After that the noise is scaled past full scale, with
        // peaks up to 1.5.
        const float level = t < 1500 ? 0.01f : 1.5f;
        input.left[t] *= level;
        input.right[t] *= level;
    }
    // The compression ramp runs from frame 1000 to 1256, and the bass-weight ramp from 3100 to
    // 3356, so each ramp begins and ends inside one run below.
    const auto changeAt = [] (PelkProcessor& section, int frame)
    {
        if (frame == 1000)
            section.compressionAmount.setTarget (0.4f);
        if (frame == 3100)
            section.bassWeight.setTarget (1.7f);
    };

    for (float bandSet : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (bandSet);
        auto runs = makeSection ({ 44100.0f, 0.125f, bandSet });
        Stereo expected = input;
        for (int start : { 0, 1000, 3100 })
        {
            changeAt (*runs, start);
            // The runs are [0, 1000), [1000, 3100) and [3100, 6000), each starting where changeAt
            // fires.
            const int end = start == 3100 ? 6000 : (start == 0 ? 1000 : 3100);
            runs->process (input.left.data() + start, input.right.data() + start, expected.left.data() + start,
                           expected.right.data() + start, end - start);
        }

        auto frames = makeSection ({ 44100.0f, 0.125f, bandSet });
        Stereo out = input;
        for (int t = 0; t < 6000; ++t)
        {
            changeAt (*frames, t);
            // One-frame calls, with the same changes applied at the same frames.
            frames->process (out.left.data() + t, out.right.data() + t, out.left.data() + t, out.right.data() + t, 1);
        }

        for (size_t t = 0; t < out.left.size(); ++t)
        {
            ASSERT_TRUE (bitwiseEqual (out.left[t], expected.left[t])) << "sample " << t << ": " << out.left[t] << " vs " << expected.left[t];
            ASSERT_TRUE (bitwiseEqual (out.right[t], expected.right[t])) << "sample " << t;
        }
    }
}
