#include "engine/dsp/MultiTapDelay.h"

Float4 MultiTapDelay::tick (Float4 input) noexcept
{
    if (! hasFrames())
        return float4Zero;

    accumulator = float4Zero;

    for (int i = 0; i < tapCount; ++i)
    {
        setDelay (tapDelays[i]);
        accumulator = readInterpolated() * tapGains[i] + accumulator;
    }

    write (input);
    return sumLanes (accumulator);
}
