/*
 * Designs the high pass from a clamped corner and clears its history; the filtering itself runs
 * inline in tick.
 */
#include "engine/dsp/SidechainFilter.h"

#include "engine/dsp/Float4Ops.h"

#include <algorithm>
#include <cmath>

void SidechainFilter::setFrequency (int sampleRate, float hz) noexcept
{
    corner = std::min (std::max (hz, lowestCorner), highestCorner);

    const float samplePeriod = 1.0f / (float) sampleRate;
    const float k = (float) std::tan ((double) samplePeriod * (double) corner * 6.283185307179586 * 0.5);
    const float sqrt2 = std::sqrt (2.0f);
    const float e = sqrt2 * k + 1.0f + k * k;

    b0 = 1.0f / e;
    b1 = -2.0f / e;
    b2 = 1.0f / e;
    a0 = 1.0f;
    // With k = tan(pi fc / fs), the feedback terms are stored negated, so tick only adds them.
    minusA1 = (k * k - 1.0f) * -2.0f / e;
    minusA2 = -(1.0f - sqrt2 * k + k * k) / e;
}

void SidechainFilter::reset() noexcept
{
    y1 = y2 = x1 = x2 = 0.0f;
}
