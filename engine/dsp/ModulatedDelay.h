#pragma once

#include "engine/dsp/DampedComb.h"
#include "engine/dsp/SineLfo.h"

// A damped comb whose output is a second read of the loop, trunc(delay) + depth * lfo samples
// back, interpolated by the fractional part of depth * lfo only. The input enters the loop
// unscaled. Owns its LFO's table; never copied.
class ModulatedDelay : public DampedComb
{
public:
    Float4 tick (Float4 input) noexcept;

    SineLfo lfo;

    // Largest extra delay of the output read per lane, in samples; written by the owner.
    Float4 depth {};
};
