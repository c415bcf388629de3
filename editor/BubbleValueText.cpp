/*
 * Turns a master parameter's plain value into bubble text: the gain parameters as decibels, decay
 * as milliseconds and compression as a percentage.
 */
#include "editor/BubbleValueText.h"

#include "editor/gainToDecibels.h"
#include "engine/ParameterTable.h"

namespace BubbleValueText
{
namespace
{
juce::String millisecondText (float decay)
{
    // Maps 0..1 onto about 200 to 5000 ms, truncated to whole milliseconds.
    return juce::String ((int) ((decay * 4.8f + 0.2f) * 1000.0f)) + " ms";
}

juce::String percentText (float fraction)
{
    return juce::String ((double) (fraction * 100.0f), 1) + "%";
}
} // namespace

bool hasText (int parameterIndex) noexcept
{
    return parameterIndex >= 0 && parameterIndex < ParameterTable::numMasterParameters;
}

juce::String decibelText (float gain)
{
    // Capped before the -inf test and the choice of decimals, so any gain above the cap shows as
    // "6.00 dB".
    const auto d = juce::jmin (gainToDecibels (gain), 6.0f);

    if (d < -99.99f)
        return "-inf dB";

    return juce::String ((double) d, d <= -10.0f ? 1 : 2) + " dB";
}

juce::String forParameter (int parameterIndex, float v)
{
    switch (parameterIndex)
    {
        case ParameterTable::reverbLevel:
        case ParameterTable::bass:
        case ParameterTable::mid:
        case ParameterTable::treble:
            // The plain value is doubled into a gain, so a plain 0.5 becomes a gain of 1.
            return decibelText (2.0f * v);
        case ParameterTable::reverbDecay:
            return millisecondText (v);
        case ParameterTable::compression:
            return percentText (v);
        case ParameterTable::masterVolume:
            // Volume is squared as well as doubled: a plain 0.5 becomes a gain of 0.5.
            return decibelText (2.0f * v * v);
        default:
            return {};
    }
}
} // namespace BubbleValueText
