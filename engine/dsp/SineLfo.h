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

    Float4 tick() noexcept;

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
