#pragma once

#include "engine/dsp/Float4Ops.h"

#include <cstdint>

// A sine oscillator per lane with values in [0, 1], read from a 65,536-entry table with linear
// interpolation. Owns its table, allocated at construction, and is never copied. Without a
// table (out of memory) it holds the middle value 0.5. The table holds one float per entry and
// repeats entry 0 after the last, so each lane reads both entries of its pair in one load.
class SineLfo
{
public:
    static constexpr int tableSize = 65536;

    SineLfo();
    ~SineLfo();

    SineLfo (const SineLfo&) = delete;
    SineLfo& operator= (const SineLfo&) = delete;

    // The table and the phase copied out for a run of ticks, so that they stay in registers
    // while the caller writes its own memory.
    struct Cursor
    {
        const float* table;
        Float4 phase, increment, tableLength;

        Float4 tick() noexcept
        {
            if (table == nullptr)
                return float4Half;

            const Float4 truncated = trunc4 (phase);
            const Float4 i0 = selectLessEqual (truncated, truncated, float4Zero, float4Zero);
            const Float4 f = phase - i0;

            alignas (16) std::int32_t entry[4];
            _mm_store_si128 (reinterpret_cast<__m128i*> (entry), _mm_cvttps_epi32 (i0.v));
            const __m128 pairs01 = _mm_unpacklo_ps (pairAt (entry[0]), pairAt (entry[1]));
            const __m128 pairs23 = _mm_unpacklo_ps (pairAt (entry[2]), pairAt (entry[3]));
            const Float4 lower { _mm_movelh_ps (pairs01, pairs23) };
            const Float4 upper { _mm_movehl_ps (pairs23, pairs01) };

            phase = wrapAtLength (phase + increment, tableLength);
            return (float4One - f) * lower + f * upper;
        }

        // {table[i], table[i + 1], 0, 0}.
        __m128 pairAt (std::int32_t i) const noexcept
        {
            return _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (table + i)));
        }
    };

    Cursor cursor() const noexcept { return { table, phase, increment, tableLength }; }

    Float4 tick() noexcept
    {
        Cursor c = cursor();
        const Float4 out = c.tick();
        phase = c.phase;
        return out;
    }

    // The phase that many ticks later, moved exactly as the ticks would move it.
    void skip (int ticks) noexcept;

    bool hasTable() const noexcept { return table != nullptr; }

    // Table position per lane, in [0, tableSize).
    Float4 phase {};

    // Phase advance per tick, in [0, tableSize); written by the owner.
    Float4 increment {};

    Float4 tableLength { splat ((float) tableSize) };

private:
    void advancePhase() noexcept { phase = wrapAtLength (phase + increment, tableLength); }

    float* table = nullptr;
};
