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

void SineLfo::skip (int ticks) noexcept
{
    for (int t = 0; t < ticks; ++t)
        advancePhase();
}
