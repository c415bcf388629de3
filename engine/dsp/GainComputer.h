#pragma once

#include <cmath>

// Soft-knee static curve of a compressor: the gain change in dB (0 or negative) for a sample,
// with the knee spread evenly around the threshold.
class GainComputer
{
public:
    GainComputer() = default;
    GainComputer (float ratio, float threshold, float knee) noexcept;

    void setRatio (float newRatio) noexcept { ratio = newRatio; }
    void setThreshold (float decibels) noexcept;

    float getRatio() const noexcept { return ratio; }
    float getThreshold() const noexcept { return threshold; }

    // Inline: most samples a compressor sees are quiet, and their answer is a comparison.
    float computeGain (float x) const noexcept
    {
        return x == 0.0f || std::fabs (x) < quietLimit ? 0.0f : gainAboveQuietLimit (x);
    }

private:
    void updateQuietLimit() noexcept;
    float gainAboveQuietLimit (float x) const noexcept;

    float ratio = 1.0f;
    float threshold = 0.0f;
    float knee = 0.0f;
    // Magnitudes below this lie under the knee by a margin that no rounding of their level in
    // dB can cross, so they need no logarithm.
    float quietLimit = 0.0f;
};
