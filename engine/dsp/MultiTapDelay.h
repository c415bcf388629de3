#pragma once

#include "engine/dsp/FractionalDelay.h"

// Up to five entries of four lane taps each (20 taps), read from one line and summed into a
// mono output: the reverb's early reflections. Each entry's read advances by one frame per tick
// and carries the frame it read as the older frame of its next read, so a tick gathers once per
// entry; the reads are placed again whenever the taps or the line's positions change.
class MultiTapDelay : public FractionalDelay
{
public:
    static constexpr int maxTapEntries = 5;

    // The sum of every tap, the same in all four lanes.
    Float4 tick (Float4 input) noexcept;

    // count ticks: output[i] = tick (input[i]). With entryGains, entry e's gains at tick i are
    // entryGains[e][i] instead of tapGains[e] (while the owner moves them from tick to tick).
    void tickBlock (const Float4* input, Float4* output, int count, const Float4* const* entryGains = nullptr) noexcept;

    // Entries in use, 0 to maxTapEntries.
    void setTapCount (int count) noexcept;
    int getTapCount() const noexcept { return tapCount; }

    // The delays of one entry's four lane taps, in samples; kept inside the line as setDelay does.
    void setTapDelays (int entry, Float4 delays) noexcept;
    Float4 getTapDelays (int entry) const noexcept { return tapDelays[entry]; }

    // Linear gains of each entry's lane taps; written by the owner.
    Float4 tapGains[maxTapEntries] {};

private:
    // One entry's read: the line's read fields for that entry's delays.
    struct TapRead
    {
        LaneFrames read {};
        Float4 previous {}, delay {}, frac {}, oneMinusFrac {};
    };

    // count ticks from tick first of the block, up to the first read or write position that
    // reaches the end of the line.
    template <bool gainsMove>
    void runStretch (const Float4* input, Float4* output, int first, int count, const Float4* const* entryGains) noexcept;

    bool readsArePlaced() const noexcept { return placedAtRewind == getRewindCount() && placedForTaps; }
    void placeReads() noexcept;

    Float4 tapDelays[maxTapEntries] {};
    int tapCount = 0;
    TapRead reads[maxTapEntries];
    unsigned placedAtRewind = 0;
    bool placedForTaps = false;
};
