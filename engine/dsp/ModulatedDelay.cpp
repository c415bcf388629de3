/*
 * Runs a ModulatedDelay over a block. tickBlock picks one of eight instantiations of run by which
 * per-tick arrays are supplied, so the inner loop tests none of them. run goes stretch by stretch.
 * On each tick it writes the feedback times the lowpassed loop read plus the input, and outputs a
 * second read that trails the loop's read by depth * LFO frames. A line without frames outputs
 * zeros.
 */
#include "engine/dsp/ModulatedDelay.h"

#include <algorithm>
#include <cstdint>

Float4 ModulatedDelay::tick (Float4 input) noexcept
{
    Float4 out;
    tickBlock (&input, &out, 1);
    return out;
}

void ModulatedDelay::tickBlock (const Float4* input, Float4* output, int count, TickSettings loopSettings,
                                ModulationSettings modulationSettings) noexcept
{
    // A null array means the value already in force is used for the whole block.
    const bool gainsMove = loopSettings.gains != nullptr;
    const bool dampingMoves = loopSettings.lowpassCoefficients != nullptr;

    // Without frames, nothing is read or written and the LFO phase does not move.
    if (! hasFrames())
        std::fill (output, output + count, float4Zero);
    else if (gainsMove && dampingMoves)
        runWithModulation<true, true> (input, output, count, loopSettings, modulationSettings);
    else if (gainsMove)
        runWithModulation<true, false> (input, output, count, loopSettings, modulationSettings);
    else if (dampingMoves)
        runWithModulation<false, true> (input, output, count, loopSettings, modulationSettings);
    else
        runWithModulation<false, false> (input, output, count, loopSettings, modulationSettings);
}

template <bool gainsMove, bool dampingMoves>
void ModulatedDelay::runWithModulation (const Float4* input, Float4* output, int count, const TickSettings& loopSettings,
                                        const ModulationSettings& modulationSettings) noexcept
{
    // Only lfoIncrements is tested, yet depths is read along with it, so both must hold count
    // entries.
    if (modulationSettings.lfoIncrements != nullptr)
        run<gainsMove, dampingMoves, true> (input, output, count, loopSettings, modulationSettings);
    else
        run<gainsMove, dampingMoves, false> (input, output, count, loopSettings, modulationSettings);
}

// Stretch by stretch, up to the next loop position that reaches the end of the line.
template <bool gainsMove, bool dampingMoves, bool modulationMoves>
void ModulatedDelay::run (const Float4* input, Float4* output, int count, const TickSettings& loopSettings,
                          const ModulationSettings& modulationSettings) noexcept
{
    LoopRun loop = beginRun();
    // The modulated read advances its own copy of the LFO, which is written back to lfo at the
    // end.
    ModulatedRead modulated { lfo.cursor(), depth, _mm_set1_epi32 (length), reinterpret_cast<const float*> (buffer) };
    const Float4 gainInForce = gain;

    for (int done = 0; done < count;)
    {
        // Within a stretch no position reaches the end of the line, so frames are indexed
        // directly.
        const int ticks = std::min (count - done, ticksBeforeWrap (loop));
        const LaneReader reader = readerAt (loop.read);
        Float4* const writes = framesFrom (loop);
        const __m128i readStart = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (loop.read.frame));

        for (int i = 0; i < ticks; ++i)
        {
            const int t = done + i;
            const Float4 feedback = takeTickSettings<gainsMove, dampingMoves> (loop, loopSettings, gainInForce, t);
            if constexpr (modulationMoves)
            {
                modulated.lfo.increment = modulationSettings.lfoIncrements[t];
                modulated.depth = modulationSettings.depths[t];
            }

            // Both reads come before this tick's write, so a read of the frame being written gets
            // its old contents.
            const Float4 loopRead = readLowpassed (loop, reader, i);
            output[t] = modulated.read (_mm_add_epi32 (readStart, _mm_set1_epi32 (i)));
            writes[i] = feedback * loopRead + input[t];
        }

        advanceRun (loop, ticks);
        done += ticks;
    }

    endRun (loop);
    lfo.phase = modulated.lfo.phase;
}

// trunc(depth * lfo) frames behind the loop's read, interpolated towards the frame before by
// the fraction of depth * lfo. Positions are whole frames, so integer lanes hold them exactly.
Float4 ModulatedDelay::ModulatedRead::read (__m128i loopFrame) noexcept
{
    // With modulation 2.3, whole is 2 and fraction 0.3, giving weight 0.7 to the frame 2 behind
    // and 0.3 to the one 3 behind. A modulation of -0.4 gives whole 0 and weights of 1.4 and -0.4.
    const Float4 modulation = depth * lfo.tick();
    const __m128i whole = _mm_cvttps_epi32 (modulation.v);
    const Float4 fraction = modulation - Float4 { _mm_cvtepi32_ps (whole) };
    const __m128i newer = wrapBelowZero (_mm_sub_epi32 (loopFrame, whole));
    const __m128i older = wrapBelowZero (_mm_sub_epi32 (newer, _mm_set1_epi32 (1)));
    return (float4One - fraction) * laneFrames (newer) + fraction * laneFrames (older);
}

__m128i ModulatedDelay::ModulatedRead::wrapBelowZero (__m128i frame) const noexcept
{
    // Negative lanes compare to all ones, so only they get the length added; one add brings back
    // frames down to -length.
    return _mm_add_epi32 (frame, _mm_and_si128 (_mm_cmplt_epi32 (frame, _mm_setzero_si128()), lineLength));
}

// Lane k of frame[k].
Float4 ModulatedDelay::ModulatedRead::laneFrames (__m128i frame) const noexcept
{
    alignas (16) std::int32_t index[4];
    _mm_store_si128 (reinterpret_cast<__m128i*> (index), frame);
    return make4 (frames[4 * index[0]], frames[4 * index[1] + 1], frames[4 * index[2] + 2], frames[4 * index[3] + 3]);
}

void ModulatedDelay::setDepth (Float4 samples) noexcept
{
    // Keeps trunc(delay) + depth + 1 at most length - 1. For example, length 100 and delay 10.7
    // give a deepest depth of 88, and 10 + 88 + 1 = 99.
    const Float4 deepest = splat ((float) (length - 2)) - trunc4 (delay);
    depth = max4 (min4 (samples, deepest), splat (-0.5f));
}
