#include "engine/dsp/ModulatedDelay.h"

Float4 ModulatedDelay::tick (Float4 input) noexcept
{
    if (! hasFrames())
        return float4Zero;

    const Float4 loopRead = readAndCarry();

    const Float4 modulation = depth * lfo.tick();
    const Float4 whole = trunc4 (modulation);
    const Float4 fraction = modulation - whole;
    const Float4 newer = wrapBelowZero (readPos - whole, lengthF);
    const Float4 older = wrapBelowZero (newer - float4One, lengthF);
    const Float4 out = (float4One - fraction) * gather4 (buffer, newer) + fraction * gather4 (buffer, older);

    write (gain * lowpass (loopRead) + input);
    advanceRead();
    return out;
}

void ModulatedDelay::setDepth (Float4 samples) noexcept
{
    const Float4 deepest = splat ((float) (length - 2)) - trunc4 (delay);
    depth = max4 (min4 (samples, deepest), splat (-0.5f));
}
