/*
 * Runs the per-lane all-pass over blocks: tick is a one-frame block, and tickBlock splits each
 * block into stretches that runStretch works through frame by frame, reading, interpolating,
 * writing the line and producing output.
 */
#include "engine/dsp/AllpassDelay.h"

#include <algorithm>

Float4 AllpassDelay::tick (Float4 input) noexcept
{
    Float4 output;
    tickBlock (&input, &output, 1);
    return output;
}

void AllpassDelay::tickBlock (const Float4* input, Float4* output, int count) noexcept
{
    if (! hasFrames())
    {
        std::fill (output, output + count, float4Zero);
        return;
    }

    LaneFrames read = framesAt (readPos);
    for (int done = 0; done < count;)
    {
        // A stretch ends where the read or write position reaches the line's end, so the loop
        // inside runStretch never has to check for a wrap.
        const int ticks = std::min (count - done, ticksBeforeEnd (read, writeIndex));
        runStretch (input + done, output + done, read, ticks);
        done += ticks;
    }

    readPos = positionOf (read);
}

void AllpassDelay::runStretch (const Float4* input, Float4* output, LaneFrames& read, int count) noexcept
{
    // Copied out so that they stay in registers while the line is written.
    const LaneReader reader = readerAt (read);
    const Float4 g = allpassGain;
    const Float4 newerShare = oneMinusFrac;
    const Float4 olderShare = frac;
    const Float4 lineDelay = delay;
    Float4 older = previous;
    Float4* const writes = buffer + writeIndex;

    for (int i = 0; i < count; ++i)
    {
        const Float4 current = reader.at (i);
        // Linear interpolation in which frac weights the older frame: frac 0.25, current 1 and
        // older 0 give 0.75.
        const Float4 delayed = newerShare * current + olderShare * older;
        older = current;

        // A lane without delay passes its input as the delayed signal.
        const Float4 v = selectLessEqual (delayed, lineDelay, float4Zero, input[i]);
        const Float4 w = input[i] + g * v;
        writes[i] = w;
        output[i] = v - g * w;
    }

    // The last frame read is kept so the interpolation carries on across stretches and blocks.
    previous = older;
    stepFrames (read, count);
    writeIndex = stepWriteFrame (writeIndex, count);
}
