#include "engine/dsp/GainComputer.h"

#include <cmath>

namespace
{
// About 0.009 dB: far above the rounding of a level in dB, far below anything audible.
constexpr double quietMargin = 0.999;

float kneeStart (float threshold, float knee)
{
    return threshold - knee / 2.0f;
}
} // namespace

GainComputer::GainComputer (float newRatio, float decibels, float kneeWidth) noexcept
    : ratio (newRatio), threshold (decibels), knee (kneeWidth)
{
    updateQuietLimit();
}

void GainComputer::setThreshold (float decibels) noexcept
{
    threshold = decibels;
    updateQuietLimit();
}

void GainComputer::updateQuietLimit() noexcept
{
    quietLimit = (float) (std::pow (10.0, (double) kneeStart (threshold, knee) / 20.0) * quietMargin);
}

// Branch-free over the three parts of the curve; a NaN sample gives a NaN change.
Float4 GainComputer::gainAboveQuietLimit4 (Float4 x) const noexcept
{
    const Float4 level = levelInDecibels4 (x);
    const float halfKnee = knee / 2.0f;
    const float slope = 1.0f / ratio - 1.0f;

    const Float4 aboveKnee = (level - threshold) * slope;
    const Float4 intoKnee = level - threshold + halfKnee;
    const Float4 insideKnee = intoKnee * intoKnee * slope / (2.0f * knee);

    Float4 gain = selectGreaterEqual (insideKnee, level, splat (threshold + halfKnee), aboveKnee);
    gain = selectLess (gain, level, splat (kneeStart (threshold, knee)), float4Zero);
    return { _mm_or_ps (gain.v, _mm_cmpunord_ps (x.v, x.v)) };
}
