#pragma once

#include "engine/dsp/FractionalDelay.h"

#include <array>

// A feedback comb with a one-pole low-pass in the loop: the line receives gain * (low-passed
// read + input) and the block outputs the low-passed read. The reverb's late network.
class DampedComb : public FractionalDelay
{
public:
    Float4 tick (Float4 input) noexcept;

    // Settings that move from tick to tick during a run (a ramp's value of each frame), one
    // entry per tick; null where the settings in force stand still. The low-pass arrays come
    // both or neither.
    struct TickSettings
    {
        const Float4* gains = nullptr;
        const Float4* lowpassCoefficients = nullptr;
        const Float4* lowpassInputGains = nullptr;
    };

    // count ticks of each of two combs, side by side (two independent chains of dependent
    // arithmetic keep the processor busier than one), each output scaled and added to the
    // comb's sum: sum[i] += scale * tick (input[i]), tick i with the settings of tick i.
    struct Run
    {
        DampedComb& comb;
        const Float4* input;
        Float4* sum;
        TickSettings settings {};
    };
    static void tickAddingPair (Run first, Run second, int count, Float4 scale) noexcept;

    // Frames, positions and the low-pass memory silenced; settings kept.
    void clear() noexcept;

    // Corner of the loop's low-pass; 0 Hz holds the state and passes nothing.
    void setDampingFrequency (Float4 hz) noexcept;

    // Feedback gain for a 60 dB fall in the given seconds at the delay in force; call it again
    // after each delay change.
    void setDecayTime (Float4 seconds) noexcept { gain = decayGain (decayExponentNumerator(), seconds * splat (1000.0f)); }

    // The same gain in two parts, for a decay that moves every tick: the numerator depends
    // only on the delay and the rate, so it is worked out once for many decays.
    Float4 decayExponentNumerator() const noexcept { return (delay / sampleRate) * splat (-3000.0f); }
    static Float4 decayGain (Float4 numerator, Float4 milliseconds) noexcept
    {
        return exp4 ((numerator / milliseconds) * logOfTen());
    }

    Float4 lowpassState {};
    Float4 lowpassCoefficient {};
    Float4 lowpassInputGain { float4One };

    // Hz in every lane, written by the owner before the damping or decay is set.
    Float4 sampleRate {};

private:
    // ln 10 by the same approximation the gain's power of ten uses, worked out once rather
    // than on every decay step.
    static Float4 logOfTen() noexcept
    {
        static const Float4 value = log4 (splat (10.0f));
        return value;
    }

protected:
    // The state a tick moves on and the settings it reads, copied out for a run of ticks so
    // that they stay in registers while the line is written (a write to the line could
    // otherwise alias any member).
    struct LoopRun
    {
        LaneFrames read;
        int writeIndex;
        Float4 previous, lowpassState;
        Float4 frac, oneMinusFrac, lowpassInputGain, lowpassCoefficient;
    };

    LoopRun beginRun() const noexcept
    {
        return { framesAt (readPos), writeIndex, previous, lowpassState, frac, oneMinusFrac, lowpassInputGain, lowpassCoefficient };
    }

    void endRun (const LoopRun& run) noexcept
    {
        readPos = positionOf (run.read);
        previous = run.previous;
        lowpassState = run.lowpassState;
        writeIndex = run.writeIndex;
    }

    // Ticks the run can take before one of its positions reaches the end of the line.
    int ticksBeforeWrap (const LoopRun& run) const noexcept { return ticksBeforeEnd (run.read, run.writeIndex); }

    // Both positions moved on by ticks that end at most at the end of the line.
    void advanceRun (LoopRun& run, int ticks) const noexcept
    {
        stepFrames (run.read, ticks);
        run.writeIndex = stepWriteFrame (run.writeIndex, ticks);
    }

    // The loop's read at the delay through the low-pass, tick i of a stretch; the frame read
    // becomes the older frame of the next read.
    static Float4 readLowpassed (LoopRun& run, const LaneReader& reader, int i) noexcept
    {
        const Float4 current = reader.at (i);
        const Float4 delayed = run.oneMinusFrac * current + run.frac * run.previous;
        run.previous = current;
        run.lowpassState = delayed * run.lowpassInputGain + (float4Zero - run.lowpassCoefficient * run.lowpassState);
        return run.lowpassState;
    }

    // The run's low-pass and the feedback gain of tick t, from the moving settings or those in force.
    template <bool gainsMove, bool dampingMoves>
    static Float4 takeTickSettings (LoopRun& run, const TickSettings& settings, Float4 gainInForce, int t) noexcept
    {
        if constexpr (dampingMoves)
        {
            run.lowpassCoefficient = settings.lowpassCoefficients[t];
            run.lowpassInputGain = settings.lowpassInputGains[t];
        }

        if constexpr (gainsMove)
            return settings.gains[t];
        else
            return gainInForce;
    }

    // The line's frames from the run's write position on.
    Float4* framesFrom (const LoopRun& run) const noexcept { return buffer + run.writeIndex; }

private:
    // Tick i of a stretch: the line receives feedback * (low-passed read + input).
    static Float4 step (LoopRun& run, const LaneReader& reader, Float4* writes, int i, Float4 input, Float4 feedback) noexcept
    {
        const Float4 y = readLowpassed (run, reader, i);
        writes[i] = feedback * y + feedback * input;
        return y;
    }

    template <bool gainsMove, bool dampingMoves>
    static void runPairOrAlone (Run first, Run second, int count, Float4 scale) noexcept;

    template <int combs, bool gainsMove, bool dampingMoves>
    static void runCombs (std::array<Run, combs> runs, int count, Float4 scale) noexcept;
};
