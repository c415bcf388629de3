/*
 * Clears the lines in order, remembering the line and frame it has reached, so the next advance
 * resumes there.
 */
#include "engine/dsp/SlicedLineClear.h"

#include <algorithm>

void SlicedLineClear::addLine (FractionalDelay& line) noexcept
{
    if (lineCount < maxLines)
        lines[lineCount++] = &line;

    // Pointing past the last line stops any clear until start is called.
    currentLine = lineCount;
}

void SlicedLineClear::start() noexcept
{
    currentLine = 0;
    nextFrame = 0;
}

bool SlicedLineClear::advance (long long frameBudget) noexcept
{
    while (isRunning())
    {
        FractionalDelay& line = *lines[currentLine];
        // A line without frames counts as already clear. With a budget of 100 and 50 frames left,
        // this line finishes and 50 frames of budget pass on to the next line.
        const int remaining = line.hasFrames() ? line.getLength() - nextFrame : 0;
        const int count = (int) std::min<long long> (remaining, frameBudget);

        if (count > 0)
            line.zeroFrames (nextFrame, count);

        if (count < remaining)
        {
            nextFrame += count;
            return false;
        }

        if (line.hasFrames())
            line.rewind();

        frameBudget -= count;
        ++currentLine;
        nextFrame = 0;
    }

    return true;
}
