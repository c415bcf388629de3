#pragma once

#include "engine/dsp/Float4Ops.h"

// Second-order Butterworth high pass (bilinear transform, direct form I) that keeps the
// lowest frequencies out of a compressor's detector. Corners are held within 20..600 Hz.
class SidechainFilter
{
public:
    static constexpr float lowestCorner = 20.0f;
    static constexpr float highestCorner = 600.0f;

    // Designs the filter; the state is left as it is.
    void setFrequency (int sampleRate, float hz) noexcept;
    float getFrequency() const noexcept { return corner; }

    // Inline, so that a loop over a run keeps the state in registers.
    float tick (float x) noexcept
    {
        float y = b0 * x + b1 * x1 + b2 * x2 + minusA1 * y1 + minusA2 * y2;

        // The decay after a constant or a silence would otherwise settle on subnormal values.
        if (isSubnormal (y))
            y = 0.0f;

        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    void reset() noexcept;

    float corner = lowestCorner;
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f;
    float a0 = 1.0f;
    float minusA1 = 0.0f, minusA2 = 0.0f;
    float y1 = 0.0f, y2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f;
};
