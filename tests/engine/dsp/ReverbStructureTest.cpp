/*
 * Checks the reverb's construction, line sizing, network loading and clearing by reading its
 * internal state through getters instead of listening to its output. Helpers compare smoothers
 * against expected values, build a reference comb to get the feedback gain a decay should produce,
 * and walk every line to see whether all its frames are zero. Tests that need a tail first open
 * the late network, settle and feed an impulse. Any silence afterwards can then come only from the
 * step under test.
 */
#include "tests/engine/dsp/Float4Lanes.h"
#include "tests/engine/dsp/ReverbTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A setting counts as settled only when target and current both equal the value and no ramp is
// running.
void expectSettledAt (const LinearSmoother& smoother, float value, const char* name)
{
    EXPECT_EQ (smoother.target, value) << name;
    EXPECT_EQ (smoother.current, value) << name;
    EXPECT_FALSE (smoother.isRamping()) << name;
}

// The feedback gain a comb of this delay gets for a decay time.
Float4 feedbackGainFor (const DampedComb& comb, float seconds)
{
    // A fresh comb with the same length, rate and delay, so its gain after setDecayTime is the
    // gain the reverb's comb should hold for that decay.
    DampedComb reference;
    reference.resize (comb.getLength());
    reference.sampleRate = comb.sampleRate;
    reference.setDelay (comb.getDelay());
    reference.setDecayTime (splat (seconds));
    return reference.gain;
}

bool linesAreSilent (const AlgorithmicReverb& reverb)
{
    const auto silent = [] (const FractionalDelay& line)
    {
        // A line is silent only if every frame is zero in all four lanes.
        for (int i = 0; i < line.getLength(); ++i)
            if (lanesOf (line.getFrame (i)) != splatLanes (0.0f))
                return false;
        return true;
    };

    bool all = silent (reverb.getPreDelayLine()) && silent (reverb.getEarlyLeft()) && silent (reverb.getEarlyRight())
            && silent (reverb.getDiffuser()) && silent (reverb.getOutputAllpass())
            && silent (reverb.getModulatedLeft()) && silent (reverb.getModulatedRight());
    // All combsPerSide combs are checked, including any the loaded type leaves unused.
    for (int k = 0; k < AlgorithmicReverb::combsPerSide; ++k)
        all = all && silent (reverb.getCombLeft (k)) && silent (reverb.getCombRight (k));
    return all;
}

// Feeds an impulse through a reverb whose late network is open, leaving a tail in every line.
void leaveATail (AlgorithmicReverb& reverb)
{
    requestNaturalCharacter (reverb);
    settle (reverb);
    runThrough (reverb, impulse (4096));
}
} // namespace

TEST (ReverbStructure, ConstructionHoldsTheInitialSettings)
{
    // Rate 0 means not prepared: the settings hold their construction values and nothing is sized
    // yet.
    const auto reverb = makeReverb (0.0f);
    const auto& s = reverb->getSmoothers();

    expectSettledAt (s.preDelay, 0.01f, "preDelay");
    expectSettledAt (s.decay, 1.3f, "decay");
    expectSettledAt (s.damping, 0.8f, "damping");
    expectSettledAt (s.spread, 0.7f, "spread");
    expectSettledAt (s.modRate, 0.2f, "modRate");
    expectSettledAt (s.modDepth, 0.25f, "modDepth");
    expectSettledAt (s.diffusion, 1.0f, "diffusion");
    expectSettledAt (s.erLrMix, 0.5f, "erLrMix");

    // Requested and applied settings start out identical.
    for (const auto& stepped : { reverb->getRequestedSettings(), reverb->getAppliedSettings() })
    {
        EXPECT_EQ (stepped.eq[AlgorithmicReverb::preEqFrequency], 1000.0f);
        EXPECT_EQ (stepped.eq[AlgorithmicReverb::postEqFrequency], 1000.0f);
        EXPECT_EQ (stepped.eq[AlgorithmicReverb::preEqQ], 0.1f);
        EXPECT_EQ (stepped.eq[AlgorithmicReverb::postEqQ], 0.1f);
        EXPECT_EQ (stepped.eq[AlgorithmicReverb::preEqGain], 0.0f);
        EXPECT_EQ (stepped.eq[AlgorithmicReverb::postEqGain], 0.0f);
        EXPECT_EQ (stepped.preEqType, SimdBiquad::peak);
        EXPECT_EQ (stepped.postEqType, SimdBiquad::peak);
        EXPECT_EQ (stepped.reverbType, 0);
    }

    EXPECT_EQ (reverb->getSampleRate(), 0.0f);
    // At construction the loaded network is type 2, although both records hold type 0. The comb
    // gain is zero, and neither the pre-delay frames nor the network tables exist yet.
    EXPECT_EQ (reverb->getLoadedType(), 2);
    EXPECT_EQ (lanesOf (reverb->getCombGain()), splatLanes (0.0f));
    EXPECT_FALSE (reverb->getPreDelayLine().hasFrames());
    EXPECT_FALSE (reverb->getNetwork (0).hasTables());
    // 0.000244140625 is 1/4096, one step of the 4096-frame fade per frame.
    EXPECT_EQ (lanesOf (reverb->getPreDelayLine().fadeStep), splatLanes (0.000244140625f));
}

TEST (ReverbStructure, ProcessBeforeTheSampleRateIsSilent)
{
    auto reverb = makeReverb (0.0f);
    // Non-zero input on the left must still give zeros while no rate is set.
    StereoSignal in (64);
    in.left.assign (64, 0.5f);
    const auto out = runThrough (*reverb, in);
    EXPECT_EQ (out.left, std::vector<float> (64, 0.0f));
    EXPECT_EQ (out.right, std::vector<float> (64, 0.0f));
}

TEST (ReverbStructure, LinesAreSizedForTheRate)
{
    struct Sizes
    {
        float rate;
        int preDelay, early, allpass, comb, modulated;
    };

    // At 44100 the lengths are 0.31 s of pre-delay, 0.08 s early, 0.1 s all-pass, about 0.196 s
    // comb and 0.5 s modulated. The 48000 lengths are the same times at that rate, and 96000
    // doubles them.
    for (const Sizes& s : { Sizes { 44100.0f, 13671, 3528, 4410, 8644, 22050 },
                            Sizes { 48000.0f, 14880, 3840, 4800, 9408, 24000 },
                            Sizes { 96000.0f, 29760, 7680, 9600, 18816, 48000 } })
    {
        SCOPED_TRACE (s.rate);
        const auto reverb = makeReverb (s.rate);
        EXPECT_EQ (reverb->getPreDelayLine().getLength(), s.preDelay);
        EXPECT_EQ (reverb->getEarlyLeft().getLength(), s.early);
        EXPECT_EQ (reverb->getEarlyRight().getLength(), s.early);
        EXPECT_EQ (reverb->getDiffuser().getLength(), s.allpass);
        EXPECT_EQ (reverb->getOutputAllpass().getLength(), s.allpass);
        for (int k = 0; k < AlgorithmicReverb::combsPerSide; ++k)
        {
            EXPECT_EQ (reverb->getCombLeft (k).getLength(), s.comb);
            EXPECT_EQ (reverb->getCombRight (k).getLength(), s.comb);
        }
        EXPECT_EQ (reverb->getModulatedLeft().getLength(), s.modulated);
        EXPECT_EQ (reverb->getModulatedRight().getLength(), s.modulated);

        // The output all-pass uses fixed delays alternating between 9.38 ms and 11 ms across the
        // lanes, with gains of alternating sign.
        EXPECT_EQ (lanesOf (reverb->getOutputAllpass().getDelay()), lanesOf (make4 (0.00938f, 0.011f, 0.00938f, 0.011f) * s.rate));
        EXPECT_EQ (lanesOf (reverb->getOutputAllpass().allpassGain), (std::array<float, 4> { -0.6f, 0.6f, -0.6f, 0.6f }));
        // The network tables exist once a rate has been set.
        EXPECT_TRUE (reverb->getNetwork (2).hasTables());
    }
}

TEST (ReverbStructure, TheSameRateAgainKeepsTheTail)
{
    auto reverb = makeReverb();
    leaveATail (*reverb);

    // Setting the same rate again must not rebuild anything, so the tail survives.
    reverb->setSampleRate (44100.0f);

    EXPECT_FALSE (linesAreSilent (*reverb));
}

TEST (ReverbStructure, ANewRateRebuildsSilentLines)
{
    auto reverb = makeReverb();
    leaveATail (*reverb);

    reverb->setSampleRate (48000.0f);

    // A different rate rebuilds every line at its new size, all zeros, and rescales the network
    // times by the new rate.
    EXPECT_TRUE (linesAreSilent (*reverb));
    EXPECT_EQ (reverb->getCombLeft (0).getLength(), 9408);
    EXPECT_EQ (lanesOf (reverb->getNetwork (2).earlyTimes[0]), lanesOf (make4 (0.0199f, 0.0354f, 0.0389f, 0.0414f) * 48000.0f));
}

TEST (ReverbStructure, PreDelayTakesTheTargetAtOnceWhenPrepared)
{
    // Constructed directly instead of through makeReverb, and the pre-delay is requested before
    // any rate is set.
    auto reverb = std::make_unique<AlgorithmicReverb> (0.01f, 1.3f, 0.8f, 0.7f, 0.2f);
    reverb->requestPreDelay (12.0f);
    reverb->setSampleRate (44100.0f);

    const auto& line = reverb->getPreDelayLine();
    const auto expected = splatLanes (12.0f / 1000.0f * 44100.0f);
    // Preparing puts the requested 12 ms, 529.2 samples, into both slots, leaving no older value
    // to fade from.
    EXPECT_EQ (lanesOf (line.getSlotDelay (0)), expected);
    EXPECT_EQ (lanesOf (line.getSlotDelay (1)), expected);
}

TEST (ReverbStructure, ClearKeepsSettingsTypeAndLfoPhases)
{
    auto reverb = makeReverb();
    reverb->requestReverbType (1);
    leaveATail (*reverb);

    // Captured before clear, to check that they survive it.
    const auto phase = lanesOf (reverb->getModulatedLeft().lfo.phase);
    const auto spread = reverb->getSmoothers().spread.target;
    const auto taps = lanesOf (reverb->getEarlyLeft().tapGains[0]);

    reverb->clear();

    // Clear zeros every line and the comb low-pass state, but keeps the LFO phase, loaded type,
    // smoother targets and early tap gains.
    EXPECT_TRUE (linesAreSilent (*reverb));
    EXPECT_EQ (lanesOf (reverb->getCombLeft (0).lowpassState), splatLanes (0.0f));
    EXPECT_EQ (lanesOf (reverb->getModulatedLeft().lfo.phase), phase);
    EXPECT_EQ (reverb->getLoadedType(), 1);
    EXPECT_EQ (reverb->getSmoothers().spread.target, spread);
    EXPECT_EQ (lanesOf (reverb->getEarlyLeft().tapGains[0]), taps);
}

TEST (ReverbStructure, EachTypeLoadsItsNetwork)
{
    struct Case
    {
        int type;
        int combPairs;
        float combGain;
        int tapEntries;
    };

    // Types 0 and 1 use five comb pairs at gain 0.1 and five tap entries; type 2 uses four pairs
    // at 0.125 and two entries.
    for (const Case& c : { Case { 0, 5, 0.1f, 5 }, Case { 1, 5, 0.1f, 5 }, Case { 2, 4, 0.125f, 2 } })
    {
        SCOPED_TRACE (c.type);
        auto reverb = makeReverb();
        reverb->requestReverbType (c.type);
        processEmptyBlock (*reverb);

        const auto& network = reverb->getNetwork (c.type);
        EXPECT_EQ (reverb->getLoadedType(), c.type);
        EXPECT_EQ (reverb->getCombPairCount(), c.combPairs);
        EXPECT_EQ (lanesOf (reverb->getCombGain()), splatLanes (c.combGain));
        EXPECT_EQ (reverb->getEarlyLeft().getTapCount(), c.tapEntries);
        EXPECT_EQ (reverb->getEarlyRight().getTapCount(), c.tapEntries);
        EXPECT_EQ (lanesOf (reverb->getEarlyRight().tapGains[0]), lanesOf (network.earlyGains[c.tapEntries]));
        EXPECT_EQ (lanesOf (reverb->getEarlyLeft().getTapDelays (1)), lanesOf (network.earlyTimes[1]));
        EXPECT_EQ (lanesOf (reverb->getDiffuser().getDelay()), lanesOf (network.diffuserTimes));
        EXPECT_EQ (lanesOf (reverb->getDiffuser().allpassGain), lanesOf (network.diffuserGains));
        // Right comb 1 reads combTimes[combPairs + 1], the entry after the left side's combPairs
        // entries.
        EXPECT_EQ (lanesOf (reverb->getCombRight (1).getDelay()), lanesOf (network.combTimes[c.combPairs + 1]));
        EXPECT_EQ (lanesOf (reverb->getModulatedRight().getDelay()), lanesOf (network.modulatedTimes));
        // Left comb 0's gain matches a reference comb at the 1.3 s construction decay.
        EXPECT_EQ (lanesOf (reverb->getCombLeft (0).gain), lanesOf (feedbackGainFor (reverb->getCombLeft (0), 1.3f)));
    }
}

TEST (ReverbStructure, TypeTwoLeavesTheFifthCombPairSilent)
{
    auto reverb = makeReverb();
    leaveATail (*reverb);
    reverb->requestReverbType (2);
    runThrough (*reverb, impulse (8192));

    EXPECT_EQ (reverb->getCombPairCount(), 4);
    // Type 2 runs only four pairs, so the fifth pair must stay all zeros through 8192 frames that
    // follow a type-0 tail.
    for (const DampedComb* comb : { &reverb->getCombLeft (4), &reverb->getCombRight (4) })
        for (int i = 0; i < comb->getLength(); ++i)
            ASSERT_EQ (lanesOf (comb->getFrame (i)), splatLanes (0.0f)) << i;
}

TEST (ReverbStructure, LongestCombLaneFitsItsLineAtEveryRate)
{
    // Type 0's longest left lane, 0.196006 s, reaches past the 0.196 s comb line at some rates.
    for (float rate : { 44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f })
    {
        SCOPED_TRACE (rate);
        const auto reverb = makeReverb (rate);
        const auto& comb = reverb->getCombLeft (4);
        const float length = (float) comb.getLength();
        // Lane 3 of left comb 4 in type 0 holds the longest delay.
        const auto wanted = lanesOf (reverb->getNetwork (0).combTimes[4]);
        const auto delay = lanesOf (comb.getDelay());

        // The delay must stay under the line length. Where the wanted delay reaches that length,
        // it may be pulled back by at most 0.0000065 s worth of samples.
        EXPECT_LT (delay[3], length);
        if (wanted[3] < length)
            EXPECT_EQ (delay[3], wanted[3]);
        else
            EXPECT_NEAR (delay[3], wanted[3], 0.0000065f * rate);
        // Lane 0 must keep its table value exactly.
        EXPECT_EQ (delay[0], wanted[0]);
    }
}

TEST (ReverbStructure, SpreadSetsTheLeftEarlyTapGains)
{
    struct Case
    {
        float spread;
        int type;
        int entry;
        int lane;
        float gain;
    };

    // In the spread 0.5 case the offset is -2.9 × 0.5 + 0.5 = -0.95 dB, applied to a gain of 1.02.
    const float oneDecibel = std::pow (10.0f, 1.0f / 20.0f);
    for (const Case& c : { Case { 0.0f, 0, 0, 0, 0.741f * oneDecibel },
                           Case { 0.0f, 2, 1, 1, 0.242f * oneDecibel },
                           Case { 1.0f, 1, 0, 0, 0.5368f },
                           Case { 1.0f, 0, 0, 1, 0.704f * std::pow (10.0f, 2.93684f / 20.0f) },
                           Case { 0.5f, 2, 0, 0, 1.02f * std::pow (10.0f, (-2.9f * 0.5f + 0.5f) / 20.0f) } })
    {
        SCOPED_TRACE (testing::Message() << "spread " << c.spread << " type " << c.type);
        auto reverb = makeReverb();
        reverb->requestReverbType (c.type);
        reverb->requestSpread (c.spread);
        settle (*reverb, 512);

        EXPECT_NEAR (lanesOf (reverb->getEarlyLeft().tapGains[c.entry])[(size_t) c.lane], c.gain, 2.0e-4f);
        // Spread changes only the left taps; the right ones must equal the network's table
        // unchanged.
        EXPECT_EQ (lanesOf (reverb->getEarlyRight().tapGains[c.entry]), lanesOf (reverb->getNetwork (c.type).earlyGains[c.entry]));
        // The fourth lane of the last tap entry (entry 1 for type 2, entry 4 otherwise) stays zero
        // at every spread.
        EXPECT_EQ (lanesOf (reverb->getEarlyLeft().tapGains[c.type == 2 ? 1 : 4])[3], 0.0f);
    }
}

TEST (ReverbStructure, DecayAtOrBelowAMillisecondIsAMillisecond)
{
    // Zero, negative and sub-millisecond decays must all give the comb gain of a 1 ms decay.
    for (float seconds : { 0.0f, -2.0f, 0.0005f })
    {
        SCOPED_TRACE (seconds);
        auto reverb = makeReverb();
        reverb->setDecayTarget (seconds);
        settle (*reverb, 512);

        for (int k = 0; k < AlgorithmicReverb::combsPerSide; ++k)
            EXPECT_EQ (lanesOf (reverb->getCombRight (k).gain), lanesOf (feedbackGainFor (reverb->getCombRight (k), 0.001f)));
    }
}
