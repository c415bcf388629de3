#pragma once

#include "engine/dsp/FractionalDelay.h"

// A Schroeder all-pass per lane around a fractional delay line: the line receives
// x + allpassGain * v and the output is v - allpassGain * (that), where v is the delayed read.
// A lane whose delay is 0 uses the input itself as v. The line's own gain field is not used.
class AllpassDelay : public FractionalDelay
{
public:
    Float4 tick (Float4 input) noexcept;

    // count ticks: output[i] = tick (input[i]); output may be the input.
    void tickBlock (const Float4* input, Float4* output, int count) noexcept;

    // One all-pass coefficient per lane.
    Float4 allpassGain {};

private:
    // count ticks up to the first read or write position that reaches the end of the line.
    void runStretch (const Float4* input, Float4* output, LaneFrames& read, int count) noexcept;
};
