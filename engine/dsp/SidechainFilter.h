#pragma once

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

    float tick (float x) noexcept;
    void reset() noexcept;

    float corner = lowestCorner;
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f;
    float a0 = 1.0f;
    float minusA1 = 0.0f, minusA2 = 0.0f;
    float y1 = 0.0f, y2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f;
};
