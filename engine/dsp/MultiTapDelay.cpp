/*
 * Runs the multi-tap line a block at a time. tickBlock cuts the block into stretches in which
 * neither the write position nor any entry's read reaches the end of the line. runStretch then
 * ticks one stretch with every entry's read state copied into locals and writes that state back at
 * the end. placeReads computes each entry's read by calling the base line's setDelay with that
 * entry's delays. It runs before a block whenever the taps changed or the line's rewind count
 * moved. Each tap blends the frame it reads now with the one it read before, by the fractional
 * part of its delay.
 */
#include "engine/dsp/MultiTapDelay.h"

#include <algorithm>

Float4 MultiTapDelay::tick (Float4 input) noexcept
{
    Float4 output;
    tickBlock (&input, &output, 1);
    return output;
}

void MultiTapDelay::tickBlock (const Float4* input, Float4* output, int count, const Float4* const* entryGains) noexcept
{
    // With no line memory the whole block is zeros and no position moves.
    if (! hasFrames())
    {
        std::fill (output, output + count, float4Zero);
        return;
    }

    if (! readsArePlaced())
        placeReads();

    for (int done = 0; done < count;)
    {
        // A stretch stops where the write index or any read would reach the end of the line, so
        // the loops inside never wrap; e.g. length 100, writeIndex 98 and count 10 give a stretch
        // of at most 2 ticks, and the other 8 come after the wrap.
        int ticks = std::min (count - done, length - writeIndex);
        for (int e = 0; e < tapCount; ++e)
            ticks = std::min (ticks, ticksBeforeEnd (reads[e].read, writeIndex));

        if (entryGains != nullptr)
            runStretch<true> (input, output, done, ticks, entryGains);
        else
            runStretch<false> (input, output, done, ticks, entryGains);
        done += ticks;
    }
}

template <bool gainsMove>
void MultiTapDelay::runStretch (const Float4* input, Float4* output, int first, int count, const Float4* const* entryGains) noexcept
{
    // Copied out so that they stay in registers while the line is written.
    struct Tap
    {
        LaneReader reader;
        Float4 previous, frac, oneMinusFrac, gain, delay;
    };

    Tap taps[maxTapEntries];
    const int entries = tapCount;
    for (int e = 0; e < entries; ++e)
        taps[e] = { readerAt (reads[e].read), reads[e].previous, reads[e].frac, reads[e].oneMinusFrac, tapGains[e], reads[e].delay };

    Float4* const writes = buffer + writeIndex;
    for (int i = 0; i < count; ++i)
    {
        const int t = first + i;
        Float4 accumulator = float4Zero;
        for (int e = 0; e < entries; ++e)
        {
            Tap& tap = taps[e];
            const Float4 gain = gainsMove ? entryGains[e][t] : tap.gain;
            const Float4 current = tap.reader.at (i);
            accumulator = (tap.oneMinusFrac * current + tap.frac * tap.previous) * gain + accumulator;

            // Below one sample the older frame of the next read is the input written now.
            tap.previous = selectLess (current, tap.delay, float4One, input[t]);
        }

        writes[i] = input[t];
        output[t] = sumLanes (accumulator);
    }

    for (int e = 0; e < entries; ++e)
    {
        reads[e].previous = taps[e].previous;
        stepFrames (reads[e].read, count);
    }

    // The reads have stepped by the same count just above, so reads and writes stay the same
    // distance apart.
    writeIndex = stepWriteFrame (writeIndex, count);
}

void MultiTapDelay::setTapCount (int count) noexcept
{
    tapCount = std::clamp (count, 0, maxTapEntries);
    // Marks the reads stale so the next tickBlock places them again before reading.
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
        // setDelay computes the read in the base line's own fields, which are copied out per
        // entry; after the loop those fields hold the last entry's delays.
        setDelay (tapDelays[i]);
        reads[i] = { framesAt (readPos), previous, delay, frac, oneMinusFrac };
    }

    // Remembering the rewind count lets readsArePlaced see that the line's positions changed under
    // the reads.
    placedAtRewind = getRewindCount();
    placedForTaps = true;
}
