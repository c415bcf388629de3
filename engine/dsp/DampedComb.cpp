#include "engine/dsp/DampedComb.h"

Float4 DampedComb::tick (Float4 input) noexcept
{
    if (! hasFrames())
        return float4Zero;

    LoopRun run = beginRun();
    const Float4 y = step (run, input);
    endRun (run);
    return y;
}

void DampedComb::tickAdding (const Float4* input, Float4* sum, int count, Float4 scale) noexcept
{
    if (! hasFrames())
    {
        for (int i = 0; i < count; ++i)
            sum[i] += scale * float4Zero;
        return;
    }

    LoopRun run = beginRun();
    for (int i = 0; i < count; ++i)
        sum[i] += scale * step (run, input[i]);
    endRun (run);
}

void DampedComb::tickAddingPair (Run first, Run second, int count, Float4 scale) noexcept
{
    if (! (first.comb.hasFrames() && second.comb.hasFrames()))
    {
        first.comb.tickAdding (first.input, first.sum, count, scale);
        second.comb.tickAdding (second.input, second.sum, count, scale);
        return;
    }

    LoopRun a = first.comb.beginRun();
    LoopRun b = second.comb.beginRun();
    for (int i = 0; i < count; ++i)
    {
        first.sum[i] += scale * first.comb.step (a, first.input[i]);
        second.sum[i] += scale * second.comb.step (b, second.input[i]);
    }
    first.comb.endRun (a);
    second.comb.endRun (b);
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
