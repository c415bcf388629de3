/*
 * Sizes and clears the ring; frames are freed on destruction and reallocated only when the length
 * changes.
 */
#include "engine/dsp/FractionalDelay.h"

#include <cmath>
#include <cstring>

FractionalDelay::~FractionalDelay()
{
    freeAligned (buffer);
}

void FractionalDelay::resize (int numFrames)
{
    if (buffer != nullptr && numFrames == length)
    {
        clear();
        return;
    }

    // If allocFloat4 fails, buffer stays null and clear returns at once, leaving a line without
    // frames.
    freeAligned (buffer);
    length = numFrames;
    lengthF = splat ((float) numFrames);
    longestDelay = splat (std::nextafter ((float) numFrames, 0.0f));
    buffer = allocFloat4 ((std::size_t) numFrames);

    const Float4 lastFrame = lengthF - float4One;
    // Caps delay at length - 1 before clear applies it again through rewind.
    delay = selectLessEqual (delay, lastFrame, delay, lastFrame);

    clear();
}

void FractionalDelay::clear() noexcept
{
    if (buffer == nullptr)
        return;

    zeroFrames (0, length);
    rewind();
}

void FractionalDelay::zeroFrames (int first, int count) noexcept
{
    std::memset (static_cast<void*> (buffer + first), 0, (std::size_t) count * sizeof (Float4));
}

void FractionalDelay::rewind() noexcept
{
    readPos = float4Zero;
    writeIndex = 0;
    ++rewindCount;
    setDelay (delay);
}
