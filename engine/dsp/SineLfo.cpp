#include "engine/dsp/SineLfo.h"

#include <cmath>

SineLfo::SineLfo()
    : table (allocFloat4 (tableSize))
{
    if (table == nullptr)
        return;

    for (int i = 0; i < tableSize; ++i)
    {
        const float s = std::sin (((float) i * 1.5258789e-5f) * 6.2831855f);
        table[i] = splat (s) * float4Half + float4Half;
    }
}

SineLfo::~SineLfo()
{
    freeAligned (table);
}

Float4 SineLfo::tick() noexcept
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

void SineLfo::skip (int ticks) noexcept
{
    for (int t = 0; t < ticks; ++t)
        advancePhase();
}
