#include "tests/engine/dsp/Float4Lanes.h"
#include "tests/engine/dsp/ReverbTestSupport.h"

#include <gtest/gtest.h>

namespace
{
std::vector<const LinearSmoother*> smoothersOf (const AlgorithmicReverb& reverb)
{
    const auto& s = reverb.getSmoothers();
    return { &s.preDelay, &s.decay, &s.damping, &s.spread, &s.modRate, &s.modDepth, &s.diffusion, &s.erLrMix };
}

// A fresh reverb asked for a character and a decay, as prepare and restore leave it.
std::unique_ptr<AlgorithmicReverb> reverbAskedForNaturalCharacter (bool settleRequested)
{
    auto reverb = makeReverb (44100.0f);
    requestNaturalCharacter (*reverb);
    reverb->setDecayTarget (3.1f);
    if (settleRequested)
        reverb->requestSettle();
    runThrough (*reverb, StereoSignal (64), 64);
    return reverb;
}
} // namespace

TEST (ReverbSettle, ARequestStartsEverySettingAtItsTargetWithoutARamp)
{
    const auto settled = reverbAskedForNaturalCharacter (true);
    for (const auto* smoother : smoothersOf (*settled))
    {
        EXPECT_FALSE (smoother->isRamping());
        EXPECT_EQ (smoother->current, smoother->target);
    }

    // The loops' damping is the one the ramps reach (to the ramp's rounding), not one from the
    // construction values.
    auto ramped = reverbAskedForNaturalCharacter (false);
    settle (*ramped);
    for (int k = 0; k < settled->getCombPairCount(); ++k)
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_NEAR (lanesOf (settled->getCombLeft (k).lowpassCoefficient)[(size_t) lane],
                         lanesOf (ramped->getCombLeft (k).lowpassCoefficient)[(size_t) lane], 1e-5f);
}

TEST (ReverbSettle, WithoutARequestTheSettingsRamp)
{
    const auto reverb = reverbAskedForNaturalCharacter (false);
    EXPECT_TRUE (reverb->getSmoothers().decay.isRamping());
    EXPECT_TRUE (reverb->getSmoothers().damping.isRamping());
}
