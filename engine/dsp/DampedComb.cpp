#include "engine/dsp/DampedComb.h"

#include "engine/dsp/BitwiseEqual.h"

#include <algorithm>

Float4 DampedComb::tick (Float4 input) noexcept
{
    if (! hasFrames())
        return float4Zero;

    LoopRun run = beginRun();
    const Float4 y = step (run, readerAt (run.read), framesFrom (run), 0, input, gain);
    advanceRun (run, 1);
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

    if (first.gains != nullptr && second.gains != nullptr)
        runPair<true> (first, second, count, scale);
    else if (first.gains == nullptr && second.gains == nullptr)
        runPair<false> (first, second, count, scale);
    else
    {
        tickAdding (first, count, scale);
        tickAdding (second, count, scale);
    }
}

// Stretch by stretch, up to the next position that reaches the end of either line.
template <bool gainPerTick>
void DampedComb::runPair (Run first, Run second, int count, Float4 scale) noexcept
{
    LoopRun a = first.comb.beginRun();
    LoopRun b = second.comb.beginRun();
    const Float4 gainA = first.comb.gain;
    const Float4 gainB = second.comb.gain;

    for (int done = 0; done < count;)
    {
        const int ticks = std::min ({ count - done, first.comb.ticksBeforeWrap (a), second.comb.ticksBeforeWrap (b) });
        const LaneReader readerA = first.comb.readerAt (a.read);
        const LaneReader readerB = second.comb.readerAt (b.read);
        Float4* const writesA = first.comb.framesFrom (a);
        Float4* const writesB = second.comb.framesFrom (b);

        for (int i = 0; i < ticks; ++i)
        {
            const int t = done + i;
            first.sum[t] += scale * step (a, readerA, writesA, i, first.input[t], gainPerTick ? first.gains[t] : gainA);
            second.sum[t] += scale * step (b, readerB, writesB, i, second.input[t], gainPerTick ? second.gains[t] : gainB);
        }

        first.comb.advanceRun (a, ticks);
        second.comb.advanceRun (b, ticks);
        done += ticks;
    }

    first.comb.endRun (a);
    second.comb.endRun (b);
}

// One comb on its own, tick by tick; a comb without frames outputs zeros.
void DampedComb::tickAdding (Run r, int count, Float4 scale) noexcept
{
    const Float4 gainInForce = r.comb.gain;
    for (int i = 0; i < count; ++i)
    {
        r.comb.gain = r.gains != nullptr ? r.gains[i] : gainInForce;
        r.sum[i] += scale * r.comb.tick (r.input[i]);
    }
    r.comb.gain = gainInForce;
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

Float4 DampedComb::decayExponentNumerator() noexcept
{
    if (! (bitwiseEqual (delay, decayDelay) && bitwiseEqual (sampleRate, decayRate)))
    {
        decayDelay = delay;
        decayRate = sampleRate;
        decayNumerator = (delay / sampleRate) * splat (-3000.0f);
    }

    return decayNumerator;
}
