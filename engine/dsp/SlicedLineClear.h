#pragma once

#include "engine/dsp/FractionalDelay.h"

// Silences a fixed set of delay lines a slice at a time, so that the cost of clearing long
// lines can be spread over many audio blocks. The lines must not be ticked while a clear runs.
// Holds the lines by pointer (their owner keeps them alive) and allocates nothing.
class SlicedLineClear
{
public:
    static constexpr int maxLines = 20;

    // Adds a line to the set, in the order the slices visit them; at most maxLines.
    void addLine (FractionalDelay& line) noexcept;

    // Starts again from the first frame of the first line.
    void start() noexcept;

    bool isRunning() const noexcept { return currentLine < lineCount; }

    // Zeroes up to frameBudget frames, rewinding each line once all its frames are zero.
    // Returns true once every line is clear (and the clear has ended).
    bool advance (long long frameBudget) noexcept;

private:
    FractionalDelay* lines[maxLines] {};
    int lineCount = 0;
    int currentLine = 0;
    int nextFrame = 0;
};
