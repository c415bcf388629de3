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
        zeroFramesAndApplyDelay();
        return;
    }

    freeAligned (buffer);
    length = numFrames;
    lengthF = splat ((float) numFrames);
    longestDelay = splat (std::nextafter ((float) numFrames, 0.0f));
    buffer = allocFloat4 ((std::size_t) numFrames);

    const Float4 lastFrame = lengthF - float4One;
    delay = selectLessEqual (delay, lastFrame, delay, lastFrame);

    if (buffer != nullptr)
        zeroFramesAndApplyDelay();
}

void FractionalDelay::clear() noexcept
{
    if (buffer != nullptr)
        zeroFramesAndApplyDelay();
}

void FractionalDelay::zeroFramesAndApplyDelay() noexcept
{
    std::memset (static_cast<void*> (buffer), 0, (std::size_t) length * sizeof (Float4));
    readPos = float4Zero;
    writeIndex = 0;
    setDelay (delay);
}
