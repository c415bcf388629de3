#pragma once

#include "engine/dsp/FractionalDelay.h"

// A feedback comb with a one-pole low-pass in the loop: the line receives gain * (low-passed
// read + input) and the block outputs the low-passed read. The reverb's late network.
class DampedComb : public FractionalDelay
{
public:
    Float4 tick (Float4 input) noexcept;

    // Frames, positions and the low-pass memory silenced; settings kept.
    void clear() noexcept;

    // Corner of the loop's low-pass; 0 Hz holds the state and passes nothing.
    void setDampingFrequency (Float4 hz) noexcept;

    // Feedback gain for a 60 dB fall in the given seconds at the delay in force; call it again
    // after each delay change.
    void setDecayTime (Float4 seconds) noexcept;

    Float4 lowpassState {};
    Float4 lowpassCoefficient {};
    Float4 lowpassInputGain { float4One };

    // Hz in every lane, written by the owner before the damping or decay is set.
    Float4 sampleRate {};

protected:
    Float4 lowpass (Float4 x) noexcept
    {
        lowpassState = x * lowpassInputGain + (float4Zero - lowpassCoefficient * lowpassState);
        return lowpassState;
    }
};
