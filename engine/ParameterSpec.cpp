/*
 * Maps a value linearly between a row's minimum and maximum and the range 0 to 1. For example, a
 * row from -12 to 12 maps 6 to 0.75.
 */
#include "engine/ParameterSpec.h"

float toNormalised (const ParameterSpec& spec, float value) noexcept
{
    const float minimum = spec.minimumValue();
    return (value - minimum) / (spec.maximumValue() - minimum);
}

float fromNormalised (const ParameterSpec& spec, float fraction) noexcept
{
    const float minimum = spec.minimumValue();
    return minimum + fraction * (spec.maximumValue() - minimum);
}
