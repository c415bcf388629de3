#include "engine/dsp/GainComputer.h"

#include <cmath>

float GainComputer::computeGain (float x) const noexcept
{
    if (x == 0.0f)
        return 0.0f;

    const float level = 20.0f * std::log10 (std::fabs (x));
    const float halfKnee = knee / 2.0f;

    if (threshold - halfKnee > level)
        return 0.0f;

    const float slope = 1.0f / ratio - 1.0f;
    if (level >= threshold + halfKnee)
        return (level - threshold) * slope;

    const float intoKnee = level - threshold + halfKnee;
    return intoKnee * intoKnee * slope / (2.0f * knee);
}
