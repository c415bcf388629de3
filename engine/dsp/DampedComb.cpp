#include "engine/dsp/DampedComb.h"

Float4 DampedComb::tick (Float4 input) noexcept
{
    if (! hasFrames())
        return float4Zero;

    const Float4 y = lowpass (readAndCarry());
    write (gain * y + gain * input);
    advanceRead();
    return y;
}

void DampedComb::clear() noexcept
{
    FractionalDelay::clear();
    lowpassState = float4Zero;
}

void DampedComb::setDampingFrequency (Float4 hz) noexcept
{
    const Float4 w = (splat (6.2831855f) * hz) / trunc4 (sampleRate);
    const Float4 c = splat (2.0f) - cos4 (w);
    lowpassCoefficient = sqrt4 (c * c - float4One) - c;
    lowpassInputGain = lowpassCoefficient + float4One;
}

void DampedComb::setDecayTime (Float4 seconds) noexcept
{
    const Float4 delaySeconds = delay / sampleRate;
    gain = exp4 (((delaySeconds * splat (-3000.0f)) / (seconds * splat (1000.0f))) * log4 (splat (10.0f)));
}
