/*
 * Builds the parameter table once, during static initialisation. The master rows come first, then
 * a block of rowsPerPad rows for each pad. Every row is a float from 0 to 1, shown in percent,
 * with its description set to its name.
 */
#include "engine/ParameterTable.h"

namespace
{
struct RowTemplate
{
    const char* name;
    float defaultValue;
};

constexpr RowTemplate masterRows[ParameterTable::numMasterParameters] = {
    { "Reverb Level", 0.25f }, { "Reverb Decay", 0.3f }, { "Bass", 0.5f },        { "Mid", 0.5f },
    { "Treble", 0.5f },        { "Compression", 0.25f }, { "Master Volume", 0.7072f },
};

constexpr RowTemplate padRows[ParameterTable::rowsPerPad] = {
    { "Pan", 0.5f }, { "Gain", 0.7f }, { "Dynamics", 0.4f }, { "Room", 0.5f }, { "Reverb", 0.2f }, { "Pitch", 0.5f },
};

constexpr const char* noteNames[ParameterTable::numPads] = { "C", "C#", "D", "D#", "E", "F",
                                                             "F#", "G", "G#", "A", "A#", "B" };

ParameterSpec makeUnitRow (int index, std::string name, float defaultValue)
{
    ParameterSpec spec;
    spec.index = index;
    spec.kind = ParameterSpec::floatKind;
    spec.minimum.asFloat = 0.0f;
    spec.maximum.asFloat = 1.0f;
    spec.defaultValue.asFloat = defaultValue;
    spec.name = name;
    spec.unit = "%";
    // The name is copied into spec.name above before being moved from here, so both fields hold
    // the same text.
    spec.description = std::move (name);
    return spec;
}

std::array<ParameterSpec, ParameterTable::numParameters> makeParameterSpecs()
{
    std::array<ParameterSpec, ParameterTable::numParameters> specs;

    for (int i = 0; i < ParameterTable::numMasterParameters; ++i)
        specs[(size_t) i] = makeUnitRow (i, masterRows[i].name, masterRows[i].defaultValue);

    for (int pad = 0; pad < ParameterTable::numPads; ++pad)
        for (int row = 0; row < ParameterTable::rowsPerPad; ++row)
        {
            // Each pad row's array position comes from padParameterIndex, not from the loop order.
            const int index = ParameterTable::padParameterIndex (pad, row);
            // Pad row names join the note and the row name, as in "Note C# Gain".
            auto name = std::string ("Note ") + noteNames[pad] + " " + padRows[row].name;
            specs[(size_t) index] = makeUnitRow (index, std::move (name), padRows[row].defaultValue);
        }

    return specs;
}
} // namespace

std::string ParameterTable::identifierFor (const ParameterSpec& spec)
{
    // Identifiers put the index before the name, so master row 2, Bass, becomes "2Bass".
    return std::to_string (spec.index) + spec.name;
}

const std::array<ParameterSpec, ParameterTable::numParameters> parameterSpecs = makeParameterSpecs();
