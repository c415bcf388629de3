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

float GainComputer::gainAboveQuietLimit (float x) const noexcept
{
    const float level = 20.0f * std::log10 (std::fabs (x));
    if (kneeStart (threshold, knee) > level)
        return 0.0f;

    const float halfKnee = knee / 2.0f;
    const float slope = 1.0f / ratio - 1.0f;
    if (level >= threshold + halfKnee)
        return (level - threshold) * slope;

    const float intoKnee = level - threshold + halfKnee;
    return intoKnee * intoKnee * slope / (2.0f * knee);
}
