#pragma once

#include "engine/dsp/Float4Ops.h"

#include <cmath>

// Soft-knee static curve of a compressor: the gain change in dB (0 or negative) for a sample,
// with the knee spread evenly around the threshold. Levels and gains go through the four-lane
// approximations, so a lane of computeGain4 gives exactly what computeGain gives its sample.
class GainComputer
{
public:
    GainComputer() = default;
    GainComputer (float ratio, float threshold, float knee) noexcept;

    void setRatio (float newRatio) noexcept { ratio = newRatio; }
    void setThreshold (float decibels) noexcept;

    float getRatio() const noexcept { return ratio; }
    float getThreshold() const noexcept { return threshold; }

    // 20 log10 |x| of each lane, within 2e-5 dB from -200 to +50 dB.
    static Float4 levelInDecibels4 (Float4 x) noexcept
    {
        const __m128 magnitudeBits = float4bits::intConstant (0x7fffffff).v;
        return log4 (Float4 { _mm_and_ps (x.v, magnitudeBits) }) * 8.685889638f;
    }

    // The linear factor of a gain change in dB, as a lane of dbToGain4 gives it.
    static float decibelsToGain (float decibels) noexcept { return lane0 (dbToGain4 (splat (decibels))); }

    // Inline: most samples a compressor sees are quiet, and their answer is a comparison.
    float computeGain (float x) const noexcept
    {
        return x == 0.0f || std::fabs (x) < quietLimit ? 0.0f : lane0 (gainAboveQuietLimit4 (splat (x)));
    }

    Float4 computeGain4 (Float4 x) const noexcept
    {
        const __m128 quiet = _mm_or_ps (_mm_cmpeq_ps (x.v, float4Zero.v), belowQuietLimit (x));
        if (_mm_movemask_ps (quiet) == 0xf)
            return float4Zero;
        return { _mm_andnot_ps (quiet, gainAboveQuietLimit4 (x).v) };
    }

    // Whether every lane of both lies below the knee, so that neither needs a gain change:
    // the quick test for the common case.
    bool isQuiet4 (Float4 a, Float4 b) const noexcept
    {
        return _mm_movemask_ps (_mm_and_ps (belowQuietLimit (a), belowQuietLimit (b))) == 0xf;
    }

private:
    __m128 belowQuietLimit (Float4 x) const noexcept
    {
        const __m128 magnitude = _mm_and_ps (x.v, float4bits::intConstant (0x7fffffff).v);
        return _mm_cmplt_ps (magnitude, _mm_set1_ps (quietLimit));
    }

    void updateQuietLimit() noexcept;
    Float4 gainAboveQuietLimit4 (Float4 x) const noexcept;

    float ratio = 1.0f;
    float threshold = 0.0f;
    float knee = 0.0f;
    // Magnitudes below this lie under the knee by a margin that no rounding of their level in
    // dB can cross, so they need no logarithm.
    float quietLimit = 0.0f;
};
