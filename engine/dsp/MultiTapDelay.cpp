#include "engine/dsp/MultiTapDelay.h"

#include <algorithm>

Float4 MultiTapDelay::tick (Float4 input) noexcept
{
    if (! hasFrames())
        return float4Zero;

    if (! readsArePlaced())
        placeReads();

    Float4 accumulator = float4Zero;

    for (int i = 0; i < tapCount; ++i)
    {
        TapRead& read = reads[i];
        const Float4 current = gather4 (buffer, read.readPos);
        accumulator = (read.oneMinusFrac * current + read.frac * read.previous) * tapGains[i] + accumulator;

        // Below one sample the older frame of the next read is the input written now.
        read.previous = selectLess (current, read.delay, float4One, input);
        read.readPos = wrapAtLength (read.readPos + float4One, lengthF);
    }

    write (input);
    return sumLanes (accumulator);
}

void MultiTapDelay::tickBlock (const Float4* input, Float4* output, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        output[i] = tick (input[i]);
}

void MultiTapDelay::setTapCount (int count) noexcept
{
    tapCount = std::clamp (count, 0, maxTapEntries);
    placedForTaps = false;
}

void MultiTapDelay::setTapDelays (int entry, Float4 delays) noexcept
{
    tapDelays[entry] = delays;
    placedForTaps = false;
}

void MultiTapDelay::placeReads() noexcept
{
    for (int i = 0; i < tapCount; ++i)
    {
        setDelay (tapDelays[i]);
        reads[i] = { readPos, previous, delay, frac, oneMinusFrac };
    }

    placedAtRewind = getRewindCount();
    placedForTaps = true;
}
