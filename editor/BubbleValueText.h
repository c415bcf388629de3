#pragma once

#include <juce_core/juce_core.h>

// The texts the value bubble shows for the seven master parameters, from their plain values.
namespace BubbleValueText
{
// Whether the parameter at this index has a bubble text.
bool hasText (int parameterIndex) noexcept;

// The bubble text of a master parameter's plain value; empty for any other index.
juce::String forParameter (int parameterIndex, float plainValue);

// A gain as decibels: "-inf dB" below -99.99 dB, capped at 6 dB, one decimal at -10 dB and
// below, two above.
juce::String decibelText (float gain);
} // namespace BubbleValueText
