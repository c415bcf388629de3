/*
 * Exercises the reverb's block processing. Settings are requested, taken up when the next block
 * starts, then ramped or cross-faded, and the stereo output is compared sample for sample. Most
 * tests use the ReverbProcess fixture, whose reverb and twins are brought to the natural character
 * and settled so that only the setting under test moves. Comparing two twins isolates one setting
 * at a time. The hand-over tests check that requests written on another thread reach the audio
 * side only when a block runs. Exact equality is used wherever the processing must be
 * bit-identical.
 */
#include "tests/engine/dsp/Float4Lanes.h"
#include "tests/engine/dsp/ReverbTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
// Every sample count below comes from this rate: for example, 10 ms is 441 frames and 40 ms is
// 1764.
constexpr float rate = 44100.0f;

// A prepared reverb with an open late network, every ramp and fade finished.
class ReverbProcess : public ::testing::Test
{
protected:
    std::unique_ptr<AlgorithmicReverb> reverb = makeReverb (rate);

    void SetUp() override
    {
        requestNaturalCharacter (*reverb);
        settle (*reverb);
    }

    // A second reverb with the same character, for comparing one setting at a time.
    static std::unique_ptr<AlgorithmicReverb> makeTwin()
    {
        auto twin = makeReverb (rate);
        requestNaturalCharacter (*twin);
        settle (*twin);
        return twin;
    }

    struct Outputs
    {
        StereoSignal first, second;
    };

    // The outputs of two settled twins that share the common settings and differ in the others.
    template <typename Common, typename First, typename Second>
    static Outputs compare (const StereoSignal& input, Common common, First first, Second second)
    {
        // Two fresh twins are built instead of reusing the fixture's reverb, so both start from
        // identical state and differ only in what first and second request.
        auto a = makeTwin();
        auto b = makeTwin();
        common (*a);
        common (*b);
        first (*a);
        second (*b);
        // Settling after all requests means each comparison sees every setting's final value, not
        // a point partway along a ramp.
        settle (*a);
        settle (*b);
        return { runThrough (*a, input), runThrough (*b, input) };
    }
};

// Root mean square over the half-open frame range [from, to), summed in double; every caller
// passes a range with to greater than from.
double rms (const std::vector<float>& x, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += (double) x[(size_t) i] * x[(size_t) i];
    return std::sqrt (sum / (double) (to - from));
}

bool allFinite (const std::vector<float>& x)
{
    return std::all_of (x.begin(), x.end(), [] (float v) { return std::isfinite (v); });
}

// A mono-ish input with a little stereo difference, so both sides carry signal.
StereoSignal burst (int frames)
{
    // Only the first 64 frames carry the sine bursts. The rest keep the values StereoSignal
    // (frames) starts with, which other tests use as silence, so everything after frame 64 is
    // tail.
    StereoSignal s (frames);
    for (int i = 0; i < 64; ++i)
    {
        s.left[(size_t) i] = std::sin (0.3f * (float) i);
        // The right side uses a different frequency at half the level, so the two sides differ
        // from the first frame.
        s.right[(size_t) i] = 0.5f * std::sin (0.17f * (float) i);
    }
    return s;
}
} // namespace

//==============================================================================
TEST_F (ReverbProcess, EmptyBlockAppliesPendingTypeAndPreDelayChanges)
{
    // Both changes are only requested here; processEmptyBlock must take them up even though it
    // processes no frames.
    reverb->requestReverbType (2);
    reverb->requestPreDelay (40.0f);

    processEmptyBlock (*reverb);

    EXPECT_EQ (reverb->getLoadedType(), 2);
    EXPECT_EQ (reverb->getAppliedSettings().reverbType, 2);
    // A fresh fade has just begun: the full fadeLength remains, and the active slot holds 0.04 ×
    // 44100 = 1764 samples in every lane.
    EXPECT_EQ (reverb->getPreDelayLine().getFadeRemaining(), CrossfadeDelay::fadeLength);
    EXPECT_EQ (lanesOf (reverb->getPreDelayLine().getSlotDelay (reverb->getPreDelayLine().getActiveSlot())),
               splatLanes (40.0f / 1000.0f * rate));
    // The smoother does not ramp the pre-delay; the change is carried by the cross-fade between
    // the line's slots.
    EXPECT_FALSE (reverb->getSmoothers().preDelay.isRamping());
}

TEST_F (ReverbProcess, SpreadBlendsBetweenTheWetPairAndItsMonoSum)
{
    // Without diffusion the late sound does not depend on the left early taps that spread moves,
    // so at no early share the wet pair is the same at every spread.
    const auto [mono, pair] = compare (
        burst (4096),
        [] (AlgorithmicReverb& r) { r.requestDiffusion (0.0f); r.requestErLrMix (1.0f); },
        [] (AlgorithmicReverb& r) { r.requestSpread (0.0f); },
        [] (AlgorithmicReverb& r) { r.requestSpread (1.0f); });

    // At spread 0 both sides are the same mono signal.
    EXPECT_EQ (mono.left, mono.right);
    EXPECT_NE (pair.left, pair.right);
    for (size_t i = 0; i < 4096; ++i)
        ASSERT_FLOAT_EQ (mono.left[i], (pair.left[i] + pair.right[i]) * 0.707f) << i;
}

TEST_F (ReverbProcess, DiffusionChoosesWhatFeedsTheLateNetwork)
{
    struct Case
    {
        float diffusion;
        bool lateFollowsSpread;
    };

    // At no diffusion the late network hears the pre-EQ output only; at full diffusion the
    // diffused early reflections, whose left taps the spread moves.
    for (const Case& c : { Case { 0.0f, false }, Case { 1.0f, true } })
    {
        SCOPED_TRACE (c.diffusion);
        const auto [blended, pair] = compare (
            burst (4096),
            [&c] (AlgorithmicReverb& r) { r.requestDiffusion (c.diffusion); r.requestErLrMix (1.0f); },
            [] (AlgorithmicReverb& r) { r.requestSpread (0.5f); },
            [] (AlgorithmicReverb& r) { r.requestSpread (1.0f); });

        float largestDifference = 0.0f;
        for (size_t i = 0; i < 4096; ++i)
        {
            // Spread 0.5 is predicted as a linear blend: half the spread-1 left side plus half its
            // mono sum. This holds only if spread reaches nothing else in the signal.
            const float predicted = pair.left[i] * 0.5f + (pair.left[i] + pair.right[i]) * 0.707f * 0.5f;
            largestDifference = std::max (largestDifference, std::abs (blended.left[i] - predicted));
        }

        if (c.lateFollowsSpread)
        {
            // With full diffusion the late network also hears the left taps that spread moves, so
            // the linear prediction misses by more than 1e-4.
            EXPECT_GT (largestDifference, 1.0e-4f);
        }
        else
        {
            EXPECT_LT (largestDifference, 1.0e-6f);
        }
    }
}

TEST_F (ReverbProcess, FullDiffusionDelaysTheLateOnsetByTheEarlyPath)
{
    const auto [diffused, direct] = compare (
        impulse (4096),
        [] (AlgorithmicReverb& r) { r.requestErLrMix (1.0f); r.requestPreDelay (0.0f); },
        [] (AlgorithmicReverb& r) { r.requestDiffusion (1.0f); },
        [] (AlgorithmicReverb& r) { r.requestDiffusion (0.0f); });

    // The diffused path starts with the first early tap (4.3 ms, 189.6 samples); the diffuser's
    // all-pass passes part of its input at once. The LFO moves the late read by a sample or so.
    const int directOnset = firstNonZero (direct.left);
    // The direct path must start after some delay; otherwise the onset difference below says
    // nothing.
    EXPECT_GT (directOnset, 0);
    // 0.0043 × 44100 = 189.6 samples. The tolerance of 4 allows for that rounding and for the LFO
    // moving the late read.
    EXPECT_NEAR (firstNonZero (diffused.left) - directOnset, 189, 4);
}

TEST_F (ReverbProcess, ErLrMixWeighsEarlyAgainstLate)
{
    struct Case
    {
        float mix;
        bool lateHeard;
        bool earlyHeard;
    };

    // At mix 0 only the early reflections are heard, so the decay target makes no difference. At
    // mix 1 only the late sound is heard, so 0.3 s and 4 s tails differ.
    for (const Case& c : { Case { 0.0f, false, true }, Case { 1.0f, true, false } })
    {
        SCOPED_TRACE (c.mix);
        const auto [shortTail, longTail] = compare (
            impulse (8192),
            [&c] (AlgorithmicReverb& r)
            {
                r.requestErLrMix (c.mix);
                r.requestDiffusion (0.0f);
                r.requestPreDelay (0.0f);
                r.requestSpread (1.0f);
            },
            [] (AlgorithmicReverb& r) { r.setDecayTarget (0.3f); },
            [] (AlgorithmicReverb& r) { r.setDecayTarget (4.0f); });

        // The decay only reaches the late sound.
        EXPECT_EQ (shortTail.left == longTail.left, ! c.lateHeard);

        // The first early tap (4.3 ms) comes long before the first late output.
        EXPECT_EQ (firstNonZero (shortTail.right) < 300, c.earlyHeard);
        // In both cases the right side carries audible energy.
        EXPECT_GT (rms (shortTail.right, 0, 8192), 1.0e-4);
    }
}

TEST_F (ReverbProcess, EarlyOnlyOutputIsTheEarlyTapsScaled)
{
    reverb->requestErLrMix (0.0f);
    reverb->requestSpread (1.0f);
    reverb->requestPreDelay (0.0f);
    settle (*reverb);

    // The right side's first tap: 0.0043 s = 189.63 samples, gain 0.741, through the pre-EQ.
    const auto out = runThrough (*reverb, impulse (512, false, true));
    // The first non-zero frame is 189, the whole-sample part of 189.63.
    EXPECT_EQ (firstNonZero (out.right), 189);
    // With only early sound, spread at 1 and this impulse input, the left output stays exactly
    // zero.
    EXPECT_EQ (out.left, std::vector<float> (512, 0.0f));
}

TEST_F (ReverbProcess, ZeroPreDelayPassesStraightThroughAfterTheFade)
{
    reverb->requestPreDelay (0.0f);
    settle (*reverb);
    // After settle, the active slot holds exactly zero samples of delay in all lanes.
    EXPECT_EQ (lanesOf (reverb->getPreDelayLine().getSlotDelay (reverb->getPreDelayLine().getActiveSlot())), splatLanes (0.0f));

    // With only the early part heard, the system is time-invariant: a whole-sample pre-delay of
    // 10 ms shifts the response of a 0 ms one by exactly 441 samples.
    const auto [now, later] = compare (
        impulse (4096),
        [] (AlgorithmicReverb& r) { r.requestErLrMix (0.0f); r.requestSpread (1.0f); },
        [] (AlgorithmicReverb& r) { r.requestPreDelay (0.0f); },
        [] (AlgorithmicReverb& r) { r.requestPreDelay (10.0f); });

    // Exact equality, not a tolerance: a whole-sample shift of 441 frames must reproduce identical
    // floats.
    for (size_t i = 0; i + 441 < 4096; ++i)
    {
        ASSERT_EQ (later.left[i + 441], now.left[i]) << i;
        ASSERT_EQ (later.right[i + 441], now.right[i]) << i;
    }
}

TEST_F (ReverbProcess, APreDelayChangeDuringAFadeWaitsForItsEnd)
{
    const auto& line = reverb->getPreDelayLine();
    // Converts milliseconds to the per-lane sample count the line stores.
    const auto samples = [] (float ms) { return splatLanes (ms / 1000.0f * rate); };

    reverb->requestPreDelay (10.0f);
    // 1000 frames into the 4096-frame fade leave 3096.
    runThrough (*reverb, StereoSignal (1000), 1000);
    EXPECT_EQ (line.getFadeRemaining(), 4096 - 1000);
    const int firstSlot = line.getActiveSlot();

    // This request arrives mid-fade; the line must not start a new fade until the current one
    // ends.
    reverb->requestPreDelay (20.0f);
    // 3096 frames finish the fade exactly. The active slot still holds 10 ms, and the pre-delay
    // smoother still ramps toward the pending 20 ms.
    runThrough (*reverb, StereoSignal (3096), 1000);
    EXPECT_EQ (line.getFadeRemaining(), 0);
    EXPECT_EQ (line.getActiveSlot(), firstSlot);
    EXPECT_EQ (lanesOf (line.getSlotDelay (firstSlot)), samples (10.0f));
    EXPECT_TRUE (reverb->getSmoothers().preDelay.isRamping());

    // The block that starts after the fade takes it up, fading from the first new delay.
    processEmptyBlock (*reverb);
    // A new full fade starts: the active slot now holds 20 ms (882 samples) and the other slot
    // keeps 10 ms to fade from.
    EXPECT_EQ (line.getFadeRemaining(), 4096);
    EXPECT_EQ (lanesOf (line.getSlotDelay (line.getActiveSlot())), samples (20.0f));
    EXPECT_EQ (lanesOf (line.getSlotDelay (1 - line.getActiveSlot())), samples (10.0f));
}

TEST_F (ReverbProcess, OnlyADifferentTypeReloadsAndClears)
{
    struct Case
    {
        int type;
        bool reloads;
    };

    // Type 0 is already loaded, so requesting it again must keep the tail. Type 1 is a different
    // type, so it clears the tail.
    for (const Case& c : { Case { 0, false }, Case { 1, true } })
    {
        SCOPED_TRACE (c.type);
        runThrough (*reverb, impulse (2048));
        reverb->requestReverbType (c.type);

        const auto tail = runThrough (*reverb, StereoSignal (512));

        EXPECT_EQ (reverb->getLoadedType(), c.type);
        // A negative firstNonZero means no frame was non-zero, which is what a cleared tail gives
        // here.
        EXPECT_EQ (firstNonZero (tail.left) < 0, c.reloads);
        EXPECT_EQ (firstNonZero (tail.right) < 0, c.reloads);
    }
}

TEST_F (ReverbProcess, APreEqFrequencyChangeRunsOneRamp)
{
    const auto& ramp = reverb->getPreEq().getFrequencyRamp();
    reverb->requestPreEqFrequency (2000.0f);

    std::vector<float> b0;
    for (int i = 0; i < 300; ++i)
    {
        // One frame per block, so the coefficient can be read after every step of the ramp.
        runThrough (*reverb, StereoSignal (1), 1);
        b0.push_back (lanesOf (reverb->getPreEq().getCoefficients().b0)[0]);
        if (i == 0)
        {
            // After the first frame, 255 of the 256 steps remain.
            EXPECT_EQ (ramp.countdown, 255);
        }
    }

    EXPECT_EQ (ramp.countdown, 0);
    EXPECT_EQ (lanesOf (ramp.target), splatLanes (2000.0f));
    EXPECT_EQ (reverb->getAppliedSettings().eq[AlgorithmicReverb::preEqFrequency], 2000.0f);
    // b0 changes at each of the first 256 frames and then holds still, so the change ran as one
    // uninterrupted ramp.
    for (size_t i = 1; i < 256; ++i)
        EXPECT_NE (b0[i], b0[i - 1]) << i;
    for (size_t i = 256; i < b0.size(); ++i)
        EXPECT_EQ (b0[i], b0[255]) << i;
}

// Each request is the first one a fresh reverb receives, so it must reach the filter itself.
TEST (ReverbEqStart, FirstRequestsReachTheFilters)
{
    struct Case
    {
        std::int32_t type;
        float gainDb;
    };
    // Each case uses a fresh reverb, so every request is the first it receives. Type 4 is tried
    // with both 1 dB and 0 dB.
    const Case table[] = { { 4, 1.0f }, { 0, 0.0f }, { 1, -6.0f }, { 2, 1.0f }, { 3, 0.0f }, { 4, 0.0f } };

    for (const auto& c : table)
    {
        SCOPED_TRACE (::testing::Message() << "type " << c.type << ", " << c.gainDb << " dB");
        auto reverb = makeReverb (rate);
        reverb->requestPreEqType (c.type);
        reverb->requestPostEqType (c.type);
        reverb->requestPreEqFrequency (500.0f);
        reverb->requestPreEqGain (c.gainDb);
        reverb->requestPostEqGain (c.gainDb);
        settle (*reverb, 512);

        for (const SimdBiquad* eq : { &reverb->getPreEq(), &reverb->getPostEq() })
        {
            EXPECT_EQ (eq->getFilterType(), c.type);
            // The gain ramp's target is the decibel request converted to a linear gain in each
            // lane.
            EXPECT_EQ (lanesOf (eq->getGainRamp().target), lanesOf (dbToGain4 (splat (c.gainDb))));
        }

        // For the low-pass case, b0 must match a 500 Hz low-pass designed directly, showing that
        // the frequency request also reached the filter.
        if (c.type == SimdBiquad::lowPass)
        {
            const auto lowPass = SimdBiquad::designLowPass (splat (rate), splat (500.0f));
            EXPECT_EQ (lanesOf (reverb->getPreEq().getCoefficients().b0), lanesOf (lowPass.b0));
        }
    }
}

TEST_F (ReverbProcess, ADecayChangeReachesTheCombsOverTheRamp)
{
    const auto& comb = reverb->getCombLeft (2);
    // Lane 0 of comb 2's gain at the decay SetUp settled on.
    const auto before = lanesOf (comb.gain)[0];

    reverb->setDecayTarget (3.0f);

    std::vector<float> gains;
    for (int i = 0; i < 300; ++i)
    {
        runThrough (*reverb, StereoSignal (1), 1);
        gains.push_back (lanesOf (comb.gain)[0]);
    }

    // The longer 3 s decay raises the feedback gain from the very first frame.
    EXPECT_GT (gains[0], before);
    for (size_t i = 1; i < 256; ++i)
        EXPECT_GT (gains[i], gains[i - 1]) << i;
    for (size_t i = 256; i < gains.size(); ++i)
        EXPECT_EQ (gains[i], gains[255]) << i;

    const float delaySeconds = lanesOf (comb.getDelay())[0] / rate;
    // After the ramp the gain is 10^(-3·d/3) for a comb delay of d seconds, the per-pass gain that
    // loses 60 dB over 3 s.
    EXPECT_NEAR (gains.back(), std::pow (10.0f, -3.0f * delaySeconds / 3.0f), 1.0e-4f);
}

TEST_F (ReverbProcess, SilenceAfterTheTailIsSilence)
{
    // Four seconds of silence is twenty times this 0.2 s decay. The test expects the output after
    // that to be exact zeros, not just small values.
    reverb->setDecayTarget (0.2f);
    settle (*reverb);
    runThrough (*reverb, burst (4096));

    runThrough (*reverb, StereoSignal ((int) (4.0f * rate)));
    const auto after = runThrough (*reverb, StereoSignal (4096));

    EXPECT_EQ (after.left, std::vector<float> (4096, 0.0f));
    EXPECT_EQ (after.right, std::vector<float> (4096, 0.0f));
}

TEST_F (ReverbProcess, LeavesTheCallersFloatingPointModeAsItWas)
{
    // MXCSR holds the SSE rounding and denormal flags. Whatever processing does with them, the
    // register must read the same afterwards.
    const unsigned before = _mm_getcsr();
    runThrough (*reverb, burst (512));
    EXPECT_EQ (_mm_getcsr(), before);
}

TEST_F (ReverbProcess, ABlockLongerThanTheInputBufferIsSplit)
{
    auto twin = makeTwin();
    // 5000 frames beyond maxChunkFrames force one call to be split internally; the result must
    // match a run in 4096-frame blocks bit for bit.
    const int frames = AlgorithmicReverb::maxChunkFrames + 5000;

    const auto whole = runThrough (*reverb, burst (frames), frames);
    const auto blocks = runThrough (*twin, burst (frames), 4096);

    EXPECT_EQ (whole.left, blocks.left);
    EXPECT_EQ (whole.right, blocks.right);
}

// Each block runs slice by slice and each line stretch by stretch between its wraps, with a
// ramping setting's value of each frame; how the host cuts its blocks must not change a bit of
// the output, also while every setting ramps over a line's wrap. Both twins take each new set of
// requests at the same frame, one in a single block, the other in blocks of assorted sizes.
TEST_F (ReverbProcess, OutputDoesNotDependOnTheBlockSizesWhileSettingsRamp)
{
    auto twin = makeTwin();
    // Sizes of 1 and odd lengths make block edges land at many different frames relative to the
    // lines' wraps.
    const int sizes[] = { 1, 7, 129, 300, 64, 523 };
    constexpr int phaseFrames = 1024;

    for (int phase = 0; phase < 12; ++phase)
    {
        // Targets alternate each phase, so both twins start new ramps at the same frame every
        // time.
        const bool high = phase % 2 == 0;
        for (AlgorithmicReverb* r : { reverb.get(), twin.get() })
        {
            r->requestDamping (high ? 9000.0f : 15000.0f);
            r->requestSpread (high ? 0.4f : 0.9f);
            r->requestModRate (high ? 0.9f : 0.3f);
            r->requestModDepth (high ? 0.6f : 0.2f);
            r->requestDiffusion (high ? 0.5f : 0.8f);
            r->requestPreEqFrequency (high ? 900.0f : 700.0f);
            r->requestPostEqGain (high ? 3.0f : -2.0f);
            r->setDecayTarget (high ? 3.5f : 1.5f);
        }

        StereoSignal input (phaseFrames);
        for (int i = 0; i < phaseFrames; ++i)
        {
            const float t = (float) (phase * phaseFrames + i);
            input.left[(size_t) i] = 0.3f * std::sin (0.05f * t) + 0.1f * std::sin (1.7f * t);
            input.right[(size_t) i] = 0.2f * std::sin (0.031f * t);
        }

        const auto whole = runThrough (*reverb, input, phaseFrames);

        StereoSignal cut = input;
        // b starts at the phase number, so each phase enters the size cycle at a different point;
        // the twin processes cut in place.
        for (int start = 0, b = phase; start < phaseFrames; ++b)
        {
            // The last block is clipped to the frames left in the phase.
            const int n = std::min (sizes[b % 6], phaseFrames - start);
            float* channels[2] = { cut.left.data() + start, cut.right.data() + start };
            twin->process (channels, n);
            start += n;
        }

        ASSERT_EQ (whole.left, cut.left) << "phase " << phase;
        ASSERT_EQ (whole.right, cut.right) << "phase " << phase;
    }
}

//==============================================================================
class ReverbImpulseResponse : public ::testing::TestWithParam<int> {};

TEST_P (ReverbImpulseResponse, IsFiniteDecayingAndStereo)
{
    auto reverb = makeReverb (rate);
    requestNaturalCharacter (*reverb);
    reverb->requestReverbType (GetParam());
    reverb->setDecayTarget (1.0f);
    settle (*reverb);

    // Half a second is 22050 frames, so the whole run lasts 3 s.
    const int half = (int) (0.5f * rate);
    const auto out = runThrough (*reverb, impulse (6 * half, true, false));

    EXPECT_TRUE (allFinite (out.left));
    EXPECT_TRUE (allFinite (out.right));
    for (const auto* side : { &out.left, &out.right })
    {
        // With a 1 s decay, the RMS must fall from the first half second to the second, fall again
        // over the next second, and end below 5% of the start.
        const double first = rms (*side, 0, half);
        EXPECT_GT (first, 1.0e-4);
        EXPECT_LT (rms (*side, half, 2 * half), first);
        EXPECT_LT (rms (*side, 2 * half, 4 * half), rms (*side, half, 2 * half));
        EXPECT_LT (rms (*side, 4 * half, 6 * half), 0.05 * first);
    }

    // The two sides are different signals, not one copied.
    double sideDifference = 0.0;
    for (size_t i = 0; i < out.left.size(); ++i)
        sideDifference += std::abs (out.left[i] - out.right[i]);
    EXPECT_GT (sideDifference, 1.0e-2);
}

INSTANTIATE_TEST_SUITE_P (AllTypes, ReverbImpulseResponse, ::testing::Values (0, 1, 2));

//==============================================================================
TEST (ReverbHandOver, SettingsWrittenOnAnotherThreadAreTakenUpAtTheNextBlock)
{
    auto reverb = makeReverb (rate);
    settle (*reverb);

    std::thread presetStep ([&reverb]
    {
        requestNaturalCharacter (*reverb);
        reverb->requestReverbType (1);
        reverb->requestPreEqBypassed (true);
    });
    presetStep.join();

    // Nothing reaches the audio side until its next block.
    EXPECT_EQ (reverb->getSmoothers().damping.target, 0.8f);
    EXPECT_EQ (reverb->getAppliedSettings().reverbType, 0);
    EXPECT_FALSE (reverb->getPreEq().isBypassed());

    runThrough (*reverb, StereoSignal (1), 1);

    const auto& s = reverb->getSmoothers();
    // After a single frame, damping has its new target and is ramping, while type, EQ types and
    // bypass have already changed.
    EXPECT_EQ (s.damping.target, 15360.0f);
    EXPECT_TRUE (s.damping.isRamping());
    EXPECT_EQ (s.spread.target, 0.8684f);
    EXPECT_EQ (s.erLrMix.target, 0.6625f);
    EXPECT_EQ (s.preDelay.target, 3.333f);
    EXPECT_EQ (reverb->getLoadedType(), 1);
    EXPECT_TRUE (reverb->getPreEq().isBypassed());

    const auto& applied = reverb->getAppliedSettings();
    EXPECT_EQ (applied.preEqType, 3);
    EXPECT_EQ (applied.postEqType, 3);
    EXPECT_EQ (applied.eq[AlgorithmicReverb::postEqGain], -2.462f);
    EXPECT_EQ (reverb->getPostEq().getFilterType(), 3);
}

TEST (ReverbHandOver, ConcurrentPresetWritesKeepTheOutputFinite)
{
    auto reverb = makeReverb (rate);
    requestNaturalCharacter (*reverb);
    settle (*reverb);

    std::atomic<bool> running { true };
    std::thread presetStep ([&]
    {
        // The writer loops as fast as it can while the audio loop runs, cycling pre-delay, spread,
        // EQ frequency and type through their ranges.
        for (int i = 0; running.load(); ++i)
        {
            reverb->requestPreDelay ((float) (i % 300));
            reverb->requestSpread ((float) (i % 11) / 10.0f);
            reverb->requestPreEqFrequency (100.0f + (float) (i % 50) * 100.0f);
            reverb->requestReverbType (i % 3);
        }
    });

    bool finite = true;
    for (int block = 0; block < 200; ++block)
        finite = allFinite (runThrough (*reverb, burst (256), 256).left) && finite;

    running = false;
    presetStep.join();
    EXPECT_TRUE (finite);
}

TEST (ReverbHandOver, TypeRequestsOutsideTheNetworksAreBroughtIntoRange)
{
    auto reverb = makeReverb (rate);
    reverb->requestReverbType (7);
    // The request itself clamps the type: 7 becomes the highest type, 2, and -1 becomes 0.
    EXPECT_EQ (reverb->getRequestedSettings().reverbType, 2);
    reverb->requestReverbType (-1);
    EXPECT_EQ (reverb->getRequestedSettings().reverbType, 0);
}
