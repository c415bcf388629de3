#include "engine/dsp/AllpassDelay.h"

Float4 AllpassDelay::tick (Float4 input) noexcept
{
    if (! hasFrames())
        return float4Zero;

    const Float4 delayed = readAndCarry();
    const Float4 v = selectLessEqual (delayed, getDelay(), float4Zero, input);
    const Float4 w = input + allpassGain * v;
    write (w);
    advanceRead();
    return v - allpassGain * w;
}
