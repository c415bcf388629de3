/*
 * Builds the description of every stored reverb setting as a fixed array of ParameterSpec rows,
 * and names the rooms and reverb characters the plug-in offers. makeRow fills the fields every row
 * shares, and the float and whole-number helpers add a kind, a range and a default on top of it.
 * Switch and EQ-type rows are whole-number rows with fixed ranges. The table is made once, during
 * static initialisation, and each resource array pairs with its display-name array by position.
 */
#include "engine/ReverbSettingTable.h"

#include <initializer_list>

namespace
{
// Fills only the fields common to every kind of row; callers set the kind, range and default.
ParameterSpec makeRow (int index, const char* name, const char* unit, const char* description)
{
    ParameterSpec spec;
    spec.index = index;
    spec.name = name;
    spec.unit = unit;
    spec.description = description;
    return spec;
}

// A continuous row whose range and default are stored in the asFloat members of the spec.
ParameterSpec floatRow (int index, const char* name, float minimum, float maximum, float defaultValue,
                        const char* unit, const char* description)
{
    auto spec = makeRow (index, name, unit, description);
    spec.kind = ParameterSpec::floatKind;
    spec.minimum.asFloat = minimum;
    spec.maximum.asFloat = maximum;
    spec.defaultValue.asFloat = defaultValue;
    return spec;
}

// Whole-number rows always start at 0, so maximum is also the last valid choice index. The list's
// pointers are assigned into choices, so the initializer_list itself need not outlive the call.
ParameterSpec wholeRow (int index, ParameterSpec::Kind kind, const char* name, std::int32_t maximum,
                        std::int32_t defaultValue, const char* description, std::initializer_list<const char*> choices)
{
    auto spec = makeRow (index, name, "", description);
    spec.kind = kind;
    spec.minimum.asInt = 0;
    spec.maximum.asInt = maximum;
    spec.defaultValue.asInt = defaultValue;
    spec.choices.assign (choices.begin(), choices.end());
    return spec;
}

// A two-way choice from 0 to 1 that defaults to 0, so the first label is the default: with
// bypassChoices that is "Enabled".
ParameterSpec switchRow (int index, const char* name, const char* description,
                         std::initializer_list<const char*> choices)
{
    return wholeRow (index, ParameterSpec::choiceKind, name, 1, 0, description, choices);
}

// EQ types run from 0 to 4 and default to 2, the third label "PEAK". The labels are positional, so
// their order fixes each type's number.
ParameterSpec eqTypeRow (int index, const char* name)
{
    return wholeRow (index, ParameterSpec::integerKind, name, 4, 2, "",
                     { "HIGH_PASS", "LOW SHELF", "PEAK", "HIGH SHELF", "LOW PASS" });
}

// Each row's index equals its position in the array and its ReverbSettingTable::Row value, so the
// rows must stay in this order. A new row also needs numSettings raised.
std::array<ParameterSpec, ReverbSettingTable::numSettings> makeReverbSettingSpecs()
{
    // Shared by the three on/off rows that pick between enabled and disabled.
    const std::initializer_list<const char*> bypassChoices { "Enabled", "Disabled" };

    return { {
        floatRow (0, "Pre-Delay", 0.0f, 300.0f, 19.976595f, "ms", "Pre-Delay time"),
        switchRow (1, "Pre EQ Bypass On/Off", "Pre EQ Bypass", bypassChoices),
        eqTypeRow (2, "Pre EQ Type"),
        floatRow (3, "Pre EQ Freq", 20.0f, 20000.0f, 234.39494f, "Hz", ""),
        floatRow (4, "Pre EQ Q Factor", 0.1f, 5.0f, 0.414103f, "", ""),
        floatRow (5, "Pre EQ Gain", -16.0f, 16.0f, -3.035925f, "dB", ""),
        switchRow (6, "Post EQ Bypass On/Off", "Post EQ Bypass", bypassChoices),
        eqTypeRow (7, "Post EQ Type"),
        floatRow (8, "Post EQ Freq", 20.0f, 20000.0f, 5009.8164f, "Hz", ""),
        floatRow (9, "Post EQ Q Factor", 0.1f, 5.0f, 0.225641f, "", ""),
        floatRow (10, "Post EQ Gain", -16.0f, 16.0f, 2.871815f, "dB", ""),
        floatRow (11, "Decay", 0.0f, 25.0f, 1.799198f, "s", "Decay time"),
        floatRow (12, "Damping", 20.0f, 20000.0f, 13825.726f, "Hz", "Damping"),
        floatRow (13, "Diffusion", 0.0f, 100.0f, 80.03124f, "%", "Diffusion amount"),
        floatRow (14, "Spread", 0.0f, 100.0f, 71.08744f, "%", "Spread amount"),
        floatRow (15, "Mod Rate", 0.05f, 1.0f, 0.080875f, "Hz", "Modulation rate"),
        floatRow (16, "Mod Depth", 0.0f, 100.0f, 12.037494f, "%", "Modulation depth"),
        wholeRow (17, ParameterSpec::integerKind, "Reverb Type", 2, 1, "", { "Type One", "Type Two", "Type Three" }),
        floatRow (18, "ER/LR Mix", 0.0f, 100.0f, 62.04377f, "%", "Early/Late reflections mix"),
        floatRow (19, "Dry", 0.0f, 100.0f, 89.999985f, "%", "Dry mix"),
        floatRow (20, "Wet", 0.0f, 100.0f, 72.00002f, "%", "Wet mix"),
        switchRow (21, "Ducker On/Off", "Ducker On/Off", bypassChoices),
        floatRow (22, "Ducker Threshold", -96.0f, 0.0f, -17.512512f, "dB", "Ducker threshold"),
        floatRow (23, "Ducker Attack", 0.1f, 200.0f, 2.385792f, "ms", "Ducker attack"),
        floatRow (24, "Ducker Release", 1.0f, 800.0f, 15.527211f, "ms", "Ducker release"),
        switchRow (25, "Bypass On/Off", "Bypass on/off", { "Off", "On" }),
    } };
}
} // namespace

// Filled once at static initialisation from the helpers above.
const std::array<ParameterSpec, ReverbSettingTable::numSettings> reverbSettingSpecs = makeReverbSettingSpecs();

const std::array<const char*, ReverbSettingTable::numRooms> roomImpulseResources = {
    "home_office_wav", "bright_room_wav", "large_room_wav", "studio_wav", "small_booth_wav",
};

// Shown names, indexed by the same room number as roomImpulseResources.
const std::array<const char*, ReverbSettingTable::numRooms> roomDisplayNames = {
    "HOME OFFICE", "KITCHEN", "LIVING ROOM", "HALLWAY", "CLOSET",
};

const std::array<const char*, ReverbSettingTable::numPresets> reverbPresetResources = {
    "normal_drp", "dark_drp", "bright_drp", "cold_drp", "warm_drp", "boomy_drp",
};

// Shown names, indexed by the same character number as reverbPresetResources.
const std::array<const char*, ReverbSettingTable::numPresets> reverbPresetDisplayNames = {
    "NATURAL", "NORTH LAKE", "MOONLIT", "GLACIER", "WOODEN", "DYNAMITE",
};
