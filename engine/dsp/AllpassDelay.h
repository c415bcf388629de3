#pragma once

#include "engine/dsp/FractionalDelay.h"

// A Schroeder all-pass per lane around a fractional delay line: the line receives
// x + allpassGain * v and the output is v - allpassGain * (that), where v is the delayed read.
// A lane whose delay is 0 uses the input itself as v. The line's own gain field is not used.
class AllpassDelay : public FractionalDelay
{
public:
    Float4 tick (Float4 input) noexcept;

    // One all-pass coefficient per lane.
    Float4 allpassGain {};
};
