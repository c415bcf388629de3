#include "engine/dsp/CrossfadeDelay.h"

#include <algorithm>

Float4 CrossfadeDelay::tick (Float4 input) noexcept
{
    if (! hasFrames())
        return float4Zero;

    if (fadeRemaining > 0)
    {
        --fadeRemaining;
        const Float4 fadingOut = splat ((float) fadeRemaining) * fadeStep;
        slotWeight[1 - activeSlot] = fadingOut;
        slotWeight[activeSlot] = float4One - fadingOut;
        output = readBothSlots (input);
    }
    else if (zeroDelay)
    {
        output = slotWeight[1] * input + slotWeight[0] * input;
    }
    else
    {
        output = readActiveSlot (input);
    }

    write (input);
    return output;
}

void CrossfadeDelay::tickBlock (const Float4* input, Float4* outputs, int count) noexcept
{
    for (int done = 0; done < count;)
    {
        if (! readsOnlyTheActiveSlot())
        {
            outputs[done] = tick (input[done]);
            ++done;
            continue;
        }

        placeActiveRead();
        const int ticks = std::min (count - done, ticksBeforeEnd (framesAt (readPos), writeIndex));
        runActiveSlot (input + done, outputs + done, ticks);
        done += ticks;
    }
}

// Ticks up to the first position that reaches the end of the line, reading the active slot
// alone, as readActiveSlot does tick by tick.
void CrossfadeDelay::runActiveSlot (const Float4* input, Float4* outputs, int count) noexcept
{
    // Copied out so that they stay in registers while the line is written.
    LaneFrames read = framesAt (readPos);
    const LaneReader reader = readerAt (read);
    const Float4 newerShare = oneMinusFrac;
    const Float4 olderShare = frac;
    const Float4 lineDelay = delay;
    const Float4 weight = slotWeight[activeSlot];
    Float4 older = previous;
    Float4* const writes = buffer + writeIndex;

    for (int i = 0; i < count; ++i)
    {
        const Float4 x = input[i];
        const Float4 newer = selectLess (reader.at (i), lineDelay, float4One, x);
        const Float4 delayed = newerShare * newer + olderShare * older;
        older = newer;
        writes[i] = x;
        outputs[i] = delayed * weight;
    }

    previous = older;
    stepFrames (read, count);
    readPos = positionOf (read);
    writeIndex = stepWriteFrame (writeIndex, count);
    output = outputs[count - 1];
}

void CrossfadeDelay::placeActiveRead() noexcept
{
    if (! activeReadIsPlaced())
    {
        setDelay (slotDelay[activeSlot]);
        activeReadPlaced = true;
        placedAtRewind = getRewindCount();
    }
}

// The weights stand at exactly 1 and 0 here, so the sum of both slots is the active one's read.
Float4 CrossfadeDelay::readActiveSlot (Float4 input) noexcept
{
    placeActiveRead();

    const Float4 newer = selectLess (gather4 (buffer, readPos), delay, float4One, input);
    const Float4 read = oneMinusFrac * newer + frac * previous;
    previous = newer;
    advanceRead();
    return read * slotWeight[activeSlot];
}

Float4 CrossfadeDelay::readBothSlots (Float4 input) noexcept
{
    const Float4 first = readSlot (0, input) * slotWeight[0];
    return readSlot (1, input) * slotWeight[1] + first;
}

Float4 CrossfadeDelay::readSlot (int slot, Float4 input) noexcept
{
    activeReadPlaced = false;
    setDelay (slotDelay[slot]);

    // Below one sample the newer frame of the pair is the input not yet written, not the frame
    // about to be overwritten (which holds the input of a whole line length ago).
    const Float4 newer = selectLess (gather4 (buffer, readPos), delay, float4One, input);
    return oneMinusFrac * newer + frac * previous;
}

void CrossfadeDelay::crossfadeTo (Float4 d) noexcept
{
    zeroDelay = isAllZero (d);
    activeSlot = 1 - activeSlot;
    slotDelay[activeSlot] = d;
    slotWeight[activeSlot] = float4Zero;
    fadeRemaining = fadeLength;
    activeReadPlaced = false;
}

void CrossfadeDelay::jumpToDelay (Float4 d) noexcept
{
    zeroDelay = isAllZero (d);
    slotDelay[activeSlot] = d;
    slotWeight[activeSlot] = float4One;
    slotDelay[1 - activeSlot] = d;
    slotWeight[1 - activeSlot] = float4Zero;
    activeReadPlaced = false;
}
