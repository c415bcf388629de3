/*
 * tick writes before it reads, and setDelay keeps readIndex that many slots behind writeIndex, so
 * a delay of 0 returns the same tick's input.
 */
#include "engine/dsp/LookaheadDelay.h"

#include "engine/dsp/BitwiseEqual.h"

#include <algorithm>

LookaheadDelay::LookaheadDelay()
    : buffer ((size_t) capacity, 0.0f)
{
}

void LookaheadDelay::setDelay (int samples) noexcept
{
    delay = samples;
    // For example, writeIndex 5 with a delay of 10 gives -5, which wraps to 9995.
    readIndex = writeIndex - std::min (std::max (samples, 0), capacity - 1);
    if (readIndex < 0)
        readIndex += capacity;
}

void LookaheadDelay::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    // This is the same starting position a newly built ring has.
    writeIndex = capacity - 1;
    setDelay (delay);
}

float LookaheadDelay::tick (float x) noexcept
{
    buffer[(size_t) writeIndex] = x;
    const float y = buffer[(size_t) readIndex];
    if (++writeIndex == capacity)
        writeIndex = 0;
    if (++readIndex == capacity)
        readIndex = 0;
    return y;
}

bool LookaheadDelay::isSteady() const noexcept
{
    // Checks the delay + 1 newest slots, going backwards from the last write.
    const int span = std::min (std::max (delay, 0), capacity - 1) + 1;
    int index = writeIndex;
    const auto previous = [&index] { return index = index == 0 ? capacity - 1 : index - 1; };
    const float last = buffer[(size_t) previous()];
    for (int k = 1; k < span; ++k)
        if (! bitwiseEqual (buffer[(size_t) previous()], last))
            return false;
    return true;
}
