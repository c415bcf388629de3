#pragma once

#include "engine/dsp/Float4Ops.h"

#include <algorithm>
#include <limits>

// A ring of Float4 frames read at a fractional delay per lane, by linear interpolation between
// the frame at readPos and the one before it. Every block built on it reads before it writes
// the current input, so a lane whose whole delay is D >= 1 reads the input of D ticks ago.
// Owns its 16-byte aligned frames, allocates only in resize, and is never copied. A line
// without frames (not yet sized, or out of memory) ticks silence.
class FractionalDelay
{
public:
    FractionalDelay() noexcept = default;
    ~FractionalDelay();

    FractionalDelay (const FractionalDelay&) = delete;
    FractionalDelay& operator= (const FractionalDelay&) = delete;

    // Gives the line numFrames (at least 1) zeroed frames; the same length only clears it.
    void resize (int numFrames);
    void clear() noexcept;

    // A clear in parts: zeroFrames silences frames [first, first + count) of a line that has
    // frames, and rewind then puts both positions back to the start and applies the delay again.
    void zeroFrames (int first, int count) noexcept;
    void rewind() noexcept;

    // Keeps each lane inside the line: negative and NaN lanes become 0, and once the line has
    // frames a lane is at most the largest delay whose whole part is the last frame, the
    // longest one read correctly. Places readPos and previous for the current writeIndex.
    void setDelay (Float4 d) noexcept;

    bool hasFrames() const noexcept { return buffer != nullptr; }
    int getLength() const noexcept { return length; }
    int getWriteIndex() const noexcept { return writeIndex; }
    Float4 getDelay() const noexcept { return delay; }
    Float4 getReadPosition() const noexcept { return readPos; }
    Float4 getFrac() const noexcept { return frac; }
    Float4 getFrame (int index) const noexcept { return buffer[index]; }

    // Counts the times the positions went back to the start (each clear and resize), so that a
    // block keeping reads of its own can tell when to place them again.
    unsigned getRewindCount() const noexcept { return rewindCount; }

    // The interpolated read at the delay set last.
    Float4 readInterpolated() const noexcept
    {
        return oneMinusFrac * gather4 (buffer, readPos) + frac * previous;
    }

    void advanceRead() noexcept { readPos = wrapAtLength (readPos + float4One, lengthF); }

    void write (Float4 x) noexcept
    {
        buffer[writeIndex] = x;
        if (++writeIndex == length)
            writeIndex = 0;
    }

    // Feedback gain of the loop blocks built on the line.
    Float4 gain {};

protected:
    // A read that steps one frame per tick, held as each lane's whole frame. A run of ticks
    // reads through a LaneReader up to the first position that reaches the end of the line,
    // so the ticks in between neither convert positions nor test for the wrap.
    struct LaneFrames
    {
        int frame[4];
    };

    // Lane k of tick i reads lane k of frame (first frame of lane k) + i.
    struct LaneReader
    {
        const float* lane[4];

        Float4 at (int tick) const noexcept
        {
            const int offset = 4 * tick;
            return make4 (lane[0][offset], lane[1][offset], lane[2][offset], lane[3][offset]);
        }
    };

    static LaneFrames framesAt (Float4 position) noexcept
    {
        LaneFrames f;
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (f.frame), _mm_cvttps_epi32 (position.v));
        return f;
    }

    static Float4 positionOf (const LaneFrames& f) noexcept
    {
        return { _mm_cvtepi32_ps (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (f.frame))) };
    }

    LaneReader readerAt (const LaneFrames& f) const noexcept
    {
        const float* frames = reinterpret_cast<const float*> (buffer);
        return { { frames + 4 * f.frame[0], frames + 4 * f.frame[1] + 1, frames + 4 * f.frame[2] + 2, frames + 4 * f.frame[3] + 3 } };
    }

    // Ticks before any lane of the read, or the write at writeFrame, reaches the end of the line.
    int ticksBeforeEnd (const LaneFrames& f, int writeFrame) const noexcept
    {
        int ticks = length - writeFrame;
        for (int frame : f.frame)
            ticks = std::min (ticks, length - frame);
        return ticks;
    }

    void stepFrames (LaneFrames& f, int ticks) const noexcept
    {
        for (int& frame : f.frame)
            if ((frame += ticks) == length)
                frame = 0;
    }

    int stepWriteFrame (int writeFrame, int ticks) const noexcept
    {
        return writeFrame + ticks == length ? 0 : writeFrame + ticks;
    }

    Float4* buffer = nullptr;
    int length = 0;
    Float4 lengthF {};
    Float4 longestDelay { splat (std::numeric_limits<float>::infinity()) };
    int writeIndex = 0;
    Float4 readPos {};
    Float4 previous {};
    Float4 delay {};
    Float4 frac {};
    Float4 oneMinusFrac {};
    unsigned rewindCount = 0;
};

inline void FractionalDelay::setDelay (Float4 d) noexcept
{
    delay = min4 (max4 (d, float4Zero), longestDelay);
    const Float4 whole = trunc4 (delay);
    readPos = wrapBelowZero (splat ((float) writeIndex) - whole, lengthF);

    if (buffer != nullptr)
        previous = gather4 (buffer, wrapBelowZero (readPos - float4One, lengthF));

    frac = delay - whole;
    oneMinusFrac = float4One - frac;
}
