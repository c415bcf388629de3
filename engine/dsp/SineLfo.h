#pragma once

#include "engine/dsp/Float4Ops.h"

// A sine oscillator per lane with values in [0, 1], read from a 65,536-entry table with linear
// interpolation. Owns its 1 MiB table, allocated at construction, and is never copied. Without
// a table (out of memory) it holds the middle value 0.5.
class SineLfo
{
public:
    static constexpr int tableSize = 65536;

    SineLfo();
    ~SineLfo();

    SineLfo (const SineLfo&) = delete;
    SineLfo& operator= (const SineLfo&) = delete;

    // Inline: the modulated delays call it on every tick.
    Float4 tick() noexcept
    {
        if (table == nullptr)
            return float4Half;

        const Float4 truncated = trunc4 (phase);
        const Float4 i0 = selectLessEqual (truncated, truncated, float4Zero, float4Zero);
        const Float4 f = phase - i0;
        const Float4 i1 = wrapAtLength (i0 + float4One, tableLength);
        const Float4 out = (float4One - f) * gather4 (table, i0) + f * gather4 (table, i1);
        advancePhase();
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

    Float4* table = nullptr;
};
