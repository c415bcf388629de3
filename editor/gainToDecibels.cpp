/*
 * Converts a linear gain to decibels; for example, a gain of 0.5 gives about -6.02 dB.
 */
#include "editor/gainToDecibels.h"

#include <cmath>

float gainToDecibels (float gain) noexcept
{
    if (gain <= 0.00001f)
        return -100.0f;

    return 20.0f * std::log10 (gain);
}
