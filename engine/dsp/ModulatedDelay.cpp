#include "engine/dsp/ModulatedDelay.h"

#include <algorithm>

Float4 ModulatedDelay::tick (Float4 input) noexcept
{
    Float4 out;
    tickBlock (&input, &out, 1);
    return out;
}

void ModulatedDelay::tickBlock (const Float4* input, Float4* output, int count, const Float4* gains) noexcept
{
    if (! hasFrames())
        std::fill (output, output + count, float4Zero);
    else if (gains != nullptr)
        run<true> (input, output, count, gains);
    else
        run<false> (input, output, count, gains);
}

// Stretch by stretch, up to the next loop position that reaches the end of the line.
template <bool gainPerTick>
void ModulatedDelay::run (const Float4* input, Float4* output, int count, const Float4* gains) noexcept
{
    LoopRun loop = beginRun();
    const Float4 gainInForce = gain;

    for (int done = 0; done < count;)
    {
        const int ticks = std::min (count - done, ticksBeforeWrap (loop));
        const LaneReader reader = readerAt (loop.read);
        Float4* const writes = framesFrom (loop);
        const Float4 readStart = positionOf (loop.read);

        for (int i = 0; i < ticks; ++i)
        {
            const int t = done + i;
            output[t] = step (loop, reader, writes, i, readStart, input[t], gainPerTick ? gains[t] : gainInForce);
        }

        advanceRun (loop, ticks);
        done += ticks;
    }

    endRun (loop);
}

// The output is a second read of the loop, taken before the loop's write.
inline Float4 ModulatedDelay::step (LoopRun& loop, const LaneReader& reader, Float4* writes, int i, Float4 readStart,
                                    Float4 input, Float4 feedback) noexcept
{
    const Float4 loopRead = readLowpassed (loop, reader, i);

    const Float4 modulation = depth * lfo.tick();
    const Float4 whole = trunc4 (modulation);
    const Float4 fraction = modulation - whole;
    const Float4 newer = wrapBelowZero ((readStart + splat ((float) i)) - whole, lengthF);
    const Float4 older = wrapBelowZero (newer - float4One, lengthF);
    const Float4 out = (float4One - fraction) * gather4 (buffer, newer) + fraction * gather4 (buffer, older);

    writes[i] = feedback * loopRead + input;
    return out;
}

void ModulatedDelay::setDepth (Float4 samples) noexcept
{
    const Float4 deepest = splat ((float) (length - 2)) - trunc4 (delay);
    depth = max4 (min4 (samples, deepest), splat (-0.5f));
}
