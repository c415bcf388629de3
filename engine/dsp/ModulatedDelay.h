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

    // count ticks: output[i] = tick (input[i]). With gains, tick i feeds back by gains[i]
    // instead of the gain in force (a decay ramp's gain of each frame).
    void tickBlock (const Float4* input, Float4* output, int count, const Float4* gains = nullptr) noexcept;

    // Largest extra delay of the output read per lane, in samples. Kept where the modulated
    // read stays inside the line, trunc(delay) + depth below length - 1, and above -0.5, so
    // call it after resize and setDelay.
    void setDepth (Float4 samples) noexcept;
    Float4 getDepth() const noexcept { return depth; }

    SineLfo lfo;

private:
    // Tick i of a stretch whose loop read starts at readStart.
    Float4 step (LoopRun& run, const LaneReader& reader, Float4* writes, int i, Float4 readStart, Float4 input, Float4 feedback) noexcept;

    template <bool gainPerTick>
    void run (const Float4* input, Float4* output, int count, const Float4* gains) noexcept;

    Float4 depth {};
};
