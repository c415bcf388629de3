#pragma once

// Soft-knee static curve of a compressor: the gain change in dB (0 or negative) for a sample,
// with the knee spread evenly around the threshold.
class GainComputer
{
public:
    float ratio = 1.0f;
    float threshold = 0.0f;
    float knee = 0.0f;

    float computeGain (float x) const noexcept;
};
