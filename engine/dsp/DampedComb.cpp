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

namespace
{
// ln 10 by the same approximation the gain's power of ten uses, worked out once rather than
// on every decay step (and before first use, whatever the order of static construction).
Float4 logOfTen() noexcept
{
    static const Float4 value = log4 (splat (10.0f));
    return value;
}
} // namespace

void DampedComb::setDecayTime (Float4 seconds) noexcept
{
    const Float4 delaySeconds = delay / sampleRate;
    gain = exp4 (((delaySeconds * splat (-3000.0f)) / (seconds * splat (1000.0f))) * logOfTen());
}
