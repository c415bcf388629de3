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

    // The LFO's increment and the depth of each tick, while they move during a run (null,
    // both or neither, while they stand still).
    struct ModulationSettings
    {
        const Float4* lfoIncrements;
        const Float4* depths;
    };

    // count ticks: output[i] = tick (input[i]), tick i with the settings of tick i.
    void tickBlock (const Float4* input, Float4* output, int count, TickSettings loopSettings = {},
                    ModulationSettings modulationSettings = {}) noexcept;

    // Largest extra delay of the output read per lane, in samples. Kept where the modulated
    // read stays inside the line, trunc(delay) + depth below length - 1, and above -0.5, so
    // call it after resize and setDelay.
    void setDepth (Float4 samples) noexcept;
    Float4 getDepth() const noexcept { return depth; }

    SineLfo lfo;

private:
    // The output's read of the loop memory, with what it reads copied out for a run of ticks.
    struct ModulatedRead
    {
        SineLfo::Cursor lfo;
        Float4 depth;
        __m128i lineLength;
        const float* frames;

        Float4 read (__m128i loopFrame) noexcept;
        __m128i wrapBelowZero (__m128i frame) const noexcept;
        Float4 laneFrames (__m128i frame) const noexcept;
    };

    template <bool gainsMove, bool dampingMoves, bool modulationMoves>
    void run (const Float4* input, Float4* output, int count, const TickSettings& loopSettings,
              const ModulationSettings& modulationSettings) noexcept;

    template <bool gainsMove, bool dampingMoves>
    void runWithModulation (const Float4* input, Float4* output, int count, const TickSettings& loopSettings,
                            const ModulationSettings& modulationSettings) noexcept;

    Float4 depth {};
};
