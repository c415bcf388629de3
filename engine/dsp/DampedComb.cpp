/*
 * Runs the damped feedback comb one tick at a time or over blocks of up to two combs side by side.
 * Block runs copy each comb's positions and filter state into a LoopRun with beginRun, move them
 * on with advanceRun after each stretch and write them back with endRun at the end. Each tick
 * reads the line through the low-pass and writes feedback times that read plus the input. Which
 * settings move per tick is fixed at compile time by the template flags.
 */
#include "engine/dsp/DampedComb.h"

#include <algorithm>
#include <array>

Float4 DampedComb::tick (Float4 input) noexcept
{
    if (! hasFrames())
        return float4Zero;

    LoopRun run = beginRun();
    const Float4 y = step (run, readerAt (run.read), framesFrom (run), 0, input, gain);
    advanceRun (run, 1);
    endRun (run);
    return y;
}

void DampedComb::tickAddingPair (Run first, Run second, int count, Float4 scale) noexcept
{
    // Only the first run's settings pick the variant, and the second run is processed with the
    // same one.
    const bool gainsMove = first.settings.gains != nullptr;
    const bool dampingMoves = first.settings.lowpassCoefficients != nullptr;

    if (gainsMove && dampingMoves)
        runPairOrAlone<true, true> (first, second, count, scale);
    else if (gainsMove)
        runPairOrAlone<true, false> (first, second, count, scale);
    else if (dampingMoves)
        runPairOrAlone<false, true> (first, second, count, scale);
    else
        runPairOrAlone<false, false> (first, second, count, scale);
}

// A comb without frames adds nothing; the other then runs alone.
template <bool gainsMove, bool dampingMoves>
void DampedComb::runPairOrAlone (Run first, Run second, int count, Float4 scale) noexcept
{
    if (first.comb.hasFrames() && second.comb.hasFrames())
    {
        runCombs<2, gainsMove, dampingMoves> ({ first, second }, count, scale);
        return;
    }

    for (const Run& alone : { first, second })
        if (alone.comb.hasFrames())
            runCombs<1, gainsMove, dampingMoves> ({ alone }, count, scale);
}

// Stretch by stretch, up to the next position that reaches the end of any of the lines.
template <int combs, bool gainsMove, bool dampingMoves>
void DampedComb::runCombs (std::array<Run, combs> runs, int count, Float4 scale) noexcept
{
    LoopRun loops[combs];
    Float4 gainsInForce[combs];
    for (int c = 0; c < combs; ++c)
    {
        loops[c] = runs[c].comb.beginRun();
        // The gain in force is read once; a setDecayTime during the run would not be seen.
        gainsInForce[c] = runs[c].comb.gain;
    }

    for (int done = 0; done < count;)
    {
        int ticks = count - done;
        LaneReader readers[combs];
        Float4* writes[combs];
        for (int c = 0; c < combs; ++c)
        {
            // Each stretch is clipped to the nearest line end of any comb, so readers and write
            // pointers never wrap inside it. For example, with 100 ticks and ends at 30 and 70,
            // the first stretch is 30 ticks.
            ticks = std::min (ticks, runs[c].comb.ticksBeforeWrap (loops[c]));
            readers[c] = runs[c].comb.readerAt (loops[c].read);
            writes[c] = runs[c].comb.framesFrom (loops[c]);
        }

        for (int i = 0; i < ticks; ++i)
        {
            const int t = done + i;
            for (int c = 0; c < combs; ++c)
            {
                // Moving coefficients are written into the LoopRun, but endRun stores only
                // positions and state, so they are not kept after the run.
                const Float4 feedback = takeTickSettings<gainsMove, dampingMoves> (loops[c], runs[c].settings, gainsInForce[c], t);
                runs[c].sum[t] += scale * step (loops[c], readers[c], writes[c], i, runs[c].input[t], feedback);
            }
        }

        for (int c = 0; c < combs; ++c)
            runs[c].comb.advanceRun (loops[c], ticks);
        done += ticks;
    }

    for (int c = 0; c < combs; ++c)
        runs[c].comb.endRun (loops[c]);
}

void DampedComb::clear() noexcept
{
    FractionalDelay::clear();
    lowpassState = float4Zero;
}

void DampedComb::setDampingFrequency (Float4 hz) noexcept
{
    const Float4 w = (splat (6.2831855f) * hz) / trunc4 (sampleRate);
    const Float4 c = splat (2.0f) - cos4 (w);
    // With c = 2 - cos w >= 1, the coefficient lies in [-1, 0). At 0 Hz it is -1 and the input
    // gain 0, so the state holds.
    lowpassCoefficient = sqrt4 (c * c - float4One) - c;
    lowpassInputGain = lowpassCoefficient + float4One;
}
