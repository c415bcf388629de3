#pragma once

#include "engine/dsp/FractionalDelay.h"

// A feedback comb with a one-pole low-pass in the loop: the line receives gain * (low-passed
// read + input) and the block outputs the low-passed read. The reverb's late network.
class DampedComb : public FractionalDelay
{
public:
    Float4 tick (Float4 input) noexcept;

    // count ticks of each of two combs, side by side (two independent chains of dependent
    // arithmetic keep the processor busier than one), each output scaled and added to the
    // comb's sum: sum[i] += scale * tick (input[i]). With gains, tick i feeds back by gains[i]
    // instead of the gain in force (a decay ramp's gain of each frame).
    struct Run
    {
        DampedComb& comb;
        const Float4* input;
        Float4* sum;
        const Float4* gains = nullptr;
    };
    static void tickAddingPair (Run first, Run second, int count, Float4 scale) noexcept;

    // Frames, positions and the low-pass memory silenced; settings kept.
    void clear() noexcept;

    // Corner of the loop's low-pass; 0 Hz holds the state and passes nothing.
    void setDampingFrequency (Float4 hz) noexcept;

    // Feedback gain for a 60 dB fall in the given seconds at the delay in force; call it again
    // after each delay change.
    void setDecayTime (Float4 seconds) noexcept;

    Float4 lowpassState {};
    Float4 lowpassCoefficient {};
    Float4 lowpassInputGain { float4One };

    // Hz in every lane, written by the owner before the damping or decay is set.
    Float4 sampleRate {};

protected:
    // The state a tick moves on, copied out for a run of ticks so that it stays in registers
    // while the line is written (a write to the line could otherwise alias any member).
    struct LoopRun
    {
        Float4 readPos, previous, lowpassState;
        int writeIndex;
    };

    LoopRun beginRun() const noexcept { return { readPos, previous, lowpassState, writeIndex }; }

    void endRun (const LoopRun& run) noexcept
    {
        readPos = run.readPos;
        previous = run.previous;
        lowpassState = run.lowpassState;
        writeIndex = run.writeIndex;
    }

    // The loop's read at the delay through the low-pass; the frame read becomes the older
    // frame of the next read.
    Float4 readLowpassed (LoopRun& run) const noexcept
    {
        const Float4 current = gather4 (buffer, run.readPos);
        const Float4 delayed = oneMinusFrac * current + frac * run.previous;
        run.previous = current;
        run.lowpassState = delayed * lowpassInputGain + (float4Zero - lowpassCoefficient * run.lowpassState);
        return run.lowpassState;
    }

    void writeAndAdvance (LoopRun& run, Float4 x) noexcept
    {
        buffer[run.writeIndex] = x;
        if (++run.writeIndex == length)
            run.writeIndex = 0;
        run.readPos = wrapAtLength (run.readPos + float4One, lengthF);
    }

private:
    Float4 step (LoopRun& run, Float4 input, Float4 feedback) noexcept
    {
        const Float4 y = readLowpassed (run);
        writeAndAdvance (run, feedback * y + feedback * input);
        return y;
    }

    static void tickAdding (Run r, int count, Float4 scale) noexcept;
};
