#include "engine/dsp/ModulatedDelay.h"

#include <algorithm>

Float4 ModulatedDelay::tick (Float4 input) noexcept
{
    if (! hasFrames())
        return float4Zero;

    LoopRun run = beginRun();
    const Float4 out = step (run, input, gain);
    endRun (run);
    return out;
}

void ModulatedDelay::tickBlock (const Float4* input, Float4* output, int count, const Float4* gains) noexcept
{
    if (! hasFrames())
    {
        std::fill (output, output + count, float4Zero);
        return;
    }

    LoopRun run = beginRun();
    for (int i = 0; i < count; ++i)
        output[i] = step (run, input[i], gains != nullptr ? gains[i] : gain);
    endRun (run);
}

// The output is a second read of the loop, taken before the loop's write.
inline Float4 ModulatedDelay::step (LoopRun& run, Float4 input, Float4 feedback) noexcept
{
    const Float4 loopRead = readLowpassed (run);

    const Float4 modulation = depth * lfo.tick();
    const Float4 whole = trunc4 (modulation);
    const Float4 fraction = modulation - whole;
    const Float4 newer = wrapBelowZero (run.readPos - whole, lengthF);
    const Float4 older = wrapBelowZero (newer - float4One, lengthF);
    const Float4 out = (float4One - fraction) * gather4 (buffer, newer) + fraction * gather4 (buffer, older);

    writeAndAdvance (run, feedback * loopRead + input);
    return out;
}

void ModulatedDelay::setDepth (Float4 samples) noexcept
{
    const Float4 deepest = splat ((float) (length - 2)) - trunc4 (delay);
    depth = max4 (min4 (samples, deepest), splat (-0.5f));
}
