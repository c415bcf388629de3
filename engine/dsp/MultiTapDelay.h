#pragma once

#include "engine/dsp/FractionalDelay.h"

// Up to five entries of four lane taps each (20 taps), read from one line and summed into a
// mono output: the reverb's early reflections. The owner writes the tap tables directly.
class MultiTapDelay : public FractionalDelay
{
public:
    static constexpr int maxTapEntries = 5;

    // The sum of every tap, the same in all four lanes.
    Float4 tick (Float4 input) noexcept;

    Float4 accumulator {};
    Float4 tapDelays[maxTapEntries] {};
    Float4 tapGains[maxTapEntries] {};
    int tapCount = 0;
};
