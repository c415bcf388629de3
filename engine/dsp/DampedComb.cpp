#include "engine/dsp/DampedComb.h"

Float4 DampedComb::tick (Float4 input) noexcept
{
    if (! hasFrames())
        return float4Zero;

    LoopRun run = beginRun();
    const Float4 y = step (run, input, gain);
    endRun (run);
    return y;
}

void DampedComb::tickAddingPair (Run first, Run second, int count, Float4 scale) noexcept
{
    if (! (first.comb.hasFrames() && second.comb.hasFrames()))
    {
        tickAdding (first, count, scale);
        tickAdding (second, count, scale);
        return;
    }

    LoopRun a = first.comb.beginRun();
    LoopRun b = second.comb.beginRun();
    for (int i = 0; i < count; ++i)
    {
        const Float4 gainA = first.gains != nullptr ? first.gains[i] : first.comb.gain;
        const Float4 gainB = second.gains != nullptr ? second.gains[i] : second.comb.gain;
        first.sum[i] += scale * first.comb.step (a, first.input[i], gainA);
        second.sum[i] += scale * second.comb.step (b, second.input[i], gainB);
    }
    first.comb.endRun (a);
    second.comb.endRun (b);
}

// One comb on its own; a comb without frames outputs zeros.
void DampedComb::tickAdding (Run r, int count, Float4 scale) noexcept
{
    const bool ticks = r.comb.hasFrames();
    LoopRun run = r.comb.beginRun();
    for (int i = 0; i < count; ++i)
    {
        const Float4 feedback = r.gains != nullptr ? r.gains[i] : r.comb.gain;
        r.sum[i] += scale * (ticks ? r.comb.step (run, r.input[i], feedback) : float4Zero);
    }
    r.comb.endRun (run);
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
