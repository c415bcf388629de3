#include "tests/engine/dsp/Float4Lanes.h"
#include "tests/engine/dsp/ReverbTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr int blockFrames = 256;

std::unique_ptr<AlgorithmicReverb> makeNaturalReverb()
{
    auto reverb = makeReverb (44100.0f);
    requestNaturalCharacter (*reverb);
    settle (*reverb);
    return reverb;
}

// Silence that every bit-level check sees as input: negative zeros.
StereoSignal negativeZeros (int frames)
{
    StereoSignal s (frames);
    std::fill (s.left.begin(), s.left.end(), -0.0f);
    std::fill (s.right.begin(), s.right.end(), -0.0f);
    return s;
}
} // namespace

// A reverb that rests through silence must sound afterwards exactly like one that computed
// every block of it; negative zeros are silence that is always computed.
TEST (ReverbRest, RestingThroughSilenceChangesNothingHeardAfterwards)
{
    for (bool cleared : { true, false })
    {
        SCOPED_TRACE (cleared ? "after a clear" : "after a burst");
        auto resting = makeNaturalReverb();
        auto computing = makeNaturalReverb();
        for (auto* reverb : { resting.get(), computing.get() })
        {
            if (cleared)
                reverb->clear();
            else
                runThrough (*reverb, impulse (blockFrames), blockFrames);
        }

        const int silentFrames = 44100 * 2;
        const auto restingOut = runThrough (*resting, StereoSignal (silentFrames), blockFrames);
        const auto computingOut = runThrough (*computing, negativeZeros (silentFrames), blockFrames);

        if (cleared)
        {
            EXPECT_TRUE (resting->isResting());
            EXPECT_EQ (restingOut.left, computingOut.left);
            EXPECT_EQ (restingOut.right, computingOut.right);
            EXPECT_EQ (lanesOf (resting->getModulatedLeft().lfo.phase), lanesOf (computing->getModulatedLeft().lfo.phase));
            EXPECT_EQ (lanesOf (resting->getModulatedRight().lfo.phase), lanesOf (computing->getModulatedRight().lfo.phase));

            const auto heard = runThrough (*resting, impulse (16384), blockFrames);
            const auto expected = runThrough (*computing, impulse (16384), blockFrames);
            EXPECT_EQ (heard.left, expected.left);
            EXPECT_EQ (heard.right, expected.right);
        }
        else
        {
            // A tail rests only once it has stayed below -120 dB; until then it is computed.
            EXPECT_FALSE (resting->isResting());
            EXPECT_EQ (restingOut.left, computingOut.left);
        }
    }
}

TEST (ReverbRest, ATailRestsOnceItStaysBelowMinus120dB)
{
    auto reverb = makeNaturalReverb();
    reverb->setDecayTarget (0.3f);
    settle (*reverb);
    runThrough (*reverb, impulse (blockFrames), blockFrames);

    int frames = 0;
    while (! reverb->isResting() && frames < 44100 * 10)
    {
        const auto out = runThrough (*reverb, StereoSignal (blockFrames), blockFrames);
        frames += blockFrames;
        if (reverb->isResting())
        {
            for (float v : out.left)
                EXPECT_LT (std::abs (v), 1.0e-6f);
        }
    }
    ASSERT_TRUE (reverb->isResting());

    // Input wakes it in the same block.
    EXPECT_GE (firstNonZero (runThrough (*reverb, impulse (8192), blockFrames).left), 0);
    EXPECT_FALSE (reverb->isResting());
}

TEST (ReverbRest, AMovingSettingKeepsItComputing)
{
    auto reverb = makeNaturalReverb();
    reverb->clear();
    ASSERT_TRUE (reverb->isResting());

    // The EQ's 256-step ramp runs through a silent block, as it would without resting.
    const auto& ramp = reverb->getPreEq().getFrequencyRamp();
    reverb->requestPreEqFrequency (2000.0f);
    processEmptyBlock (*reverb);
    EXPECT_FALSE (reverb->isResting());
    runThrough (*reverb, StereoSignal (blockFrames), blockFrames);
    EXPECT_EQ (ramp.countdown, 0);
    EXPECT_EQ (lanesOf (ramp.target), splatLanes (2000.0f));
}
