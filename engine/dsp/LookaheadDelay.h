#pragma once

#include <vector>

// A fixed ring of floats that returns its input a whole number of ticks later. The ring is
// allocated once, at construction; nothing allocates afterwards.
class LookaheadDelay
{
public:
    static constexpr int capacity = 10000;

    LookaheadDelay();
    LookaheadDelay (const LookaheadDelay&) = delete;
    LookaheadDelay& operator= (const LookaheadDelay&) = delete;

    // Delays beyond the ring are read as the longest it holds (capacity - 1 ticks).
    void setDelay (int samples) noexcept;
    int getDelay() const noexcept { return delay; }

    // Silences the ring and restarts it, keeping the delay.
    void clear() noexcept;

    float tick (float x) noexcept;

    // Whether the value that came out last and every value still to come out are, bit for
    // bit, the value that went in last: then a constant input gives that value forever.
    bool isSteady() const noexcept;

private:
    int delay = 0;
    std::vector<float> buffer;
    int writeIndex = capacity - 1;
    int readIndex = capacity - 1;
};
