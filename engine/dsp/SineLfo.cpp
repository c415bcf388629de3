/*
 * Fills the sine table once at construction and frees it at destruction; skip moves the phase by
 * repeated wraps.
 */
#include "engine/dsp/SineLfo.h"

#include <cmath>

SineLfo::SineLfo()
    : table (static_cast<float*> (allocAligned ((tableSize + 1) * sizeof (float))))
{
    if (table == nullptr)
        return;

    for (int i = 0; i < tableSize; ++i)
    {
        const float s = std::sin (((float) i * 1.5258789e-5f) * 6.2831855f);
        table[i] = lane0 (splat (s) * float4Half + float4Half);
    }

    // The copy past the end lets a read at the last index fetch its pair from inside the table.
    table[tableSize] = table[0];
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
