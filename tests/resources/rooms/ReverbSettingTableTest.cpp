/*
 * Checks the reverbSettingSpecs table row by row. Each entry's index must equal its position. The
 * float rows must carry their name, range, default, unit and description, with no choices. Exactly
 * the seven rows 1, 2, 6, 7, 17, 21 and 25 are whole-number rows with range 0 to maximum and a
 * choice list. Finally, the room impulse and preset resource names must pair in order with their
 * display names, and each named resource must be embedded with a nonzero size.
 */
#include "engine/ReverbSettingTable.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

TEST (ReverbSettingTable, RowsAreIndexedInOrder)
{
    // Other code indexes the table by position, so each index must equal its row.
    for (int row = 0; row < ReverbSettingTable::numSettings; ++row)
        EXPECT_EQ (reverbSettingSpecs[(size_t) row].index, row);
}

TEST (ReverbSettingTable, FloatRowsHoldTheirRangesDefaultsAndTexts)
{
    struct Case
    {
        int row;
        const char* name;
        float minimum, maximum, defaultValue;
        const char* unit;
        const char* description;
    };
    // Defaults are in each row's own units and lie inside its range; for example, Pre-Delay
    // defaults to about 19.98 ms within 0 to 300.
    const Case cases[] = {
        { 0, "Pre-Delay", 0.0f, 300.0f, 19.976595f, "ms", "Pre-Delay time" },
        { 4, "Pre EQ Q Factor", 0.1f, 5.0f, 0.414103f, "", "" },
        { 10, "Post EQ Gain", -16.0f, 16.0f, 2.871815f, "dB", "" },
        { 12, "Damping", 20.0f, 20000.0f, 13825.726f, "Hz", "Damping" },
        { 15, "Mod Rate", 0.05f, 1.0f, 0.080875f, "Hz", "Modulation rate" },
        { 18, "ER/LR Mix", 0.0f, 100.0f, 62.04377f, "%", "Early/Late reflections mix" },
        { 22, "Ducker Threshold", -96.0f, 0.0f, -17.512512f, "dB", "Ducker threshold" },
        { 24, "Ducker Release", 1.0f, 800.0f, 15.527211f, "ms", "Ducker release" },
    };
    for (const auto& c : cases)
    {
        const auto& spec = reverbSettingSpecs[(size_t) c.row];
        SCOPED_TRACE (c.name);
        EXPECT_EQ (spec.kind, ParameterSpec::floatKind);
        EXPECT_EQ (spec.name, c.name);
        // Exact comparisons: each stored constant must match bit for bit.
        EXPECT_EQ (spec.minimum.asFloat, c.minimum);
        EXPECT_EQ (spec.maximum.asFloat, c.maximum);
        EXPECT_EQ (spec.defaultValue.asFloat, c.defaultValue);
        EXPECT_EQ (spec.unit, c.unit);
        EXPECT_EQ (spec.description, c.description);
        EXPECT_TRUE (spec.choices.empty());
    }
}

TEST (ReverbSettingTable, WholeNumberRowsHoldIntegerRangesAndTheirChoices)
{
    // Five names for the integer range 0 to 4, so the EQ default of 2 selects "PEAK".
    const std::vector<std::string> eqTypes { "HIGH_PASS", "LOW SHELF", "PEAK", "HIGH SHELF", "LOW PASS" };
    const std::vector<std::string> bypass { "Enabled", "Disabled" };

    struct Case
    {
        int row;
        ParameterSpec::Kind kind;
        const char* name;
        std::int32_t maximum, defaultValue;
        const char* description;
        std::vector<std::string> choices;
    };
    const Case cases[] = {
        { 1, ParameterSpec::choiceKind, "Pre EQ Bypass On/Off", 1, 0, "Pre EQ Bypass", bypass },
        { 2, ParameterSpec::integerKind, "Pre EQ Type", 4, 2, "", eqTypes },
        { 6, ParameterSpec::choiceKind, "Post EQ Bypass On/Off", 1, 0, "Post EQ Bypass", bypass },
        { 7, ParameterSpec::integerKind, "Post EQ Type", 4, 2, "", eqTypes },
        { 17, ParameterSpec::integerKind, "Reverb Type", 2, 1, "", { "Type One", "Type Two", "Type Three" } },
        { 21, ParameterSpec::choiceKind, "Ducker On/Off", 1, 0, "Ducker On/Off", bypass },
        { 25, ParameterSpec::choiceKind, "Bypass On/Off", 1, 0, "Bypass on/off", { "Off", "On" } },
    };
    for (const auto& c : cases)
    {
        const auto& spec = reverbSettingSpecs[(size_t) c.row];
        SCOPED_TRACE (c.name);
        EXPECT_EQ (spec.kind, c.kind);
        EXPECT_EQ (spec.name, c.name);
        EXPECT_EQ (spec.minimum.asInt, 0);
        EXPECT_EQ (spec.maximum.asInt, c.maximum);
        EXPECT_EQ (spec.defaultValue.asInt, c.defaultValue);
        // maximumValue() must give the integer maximum as a float, for example 4.0f for the EQ
        // types.
        EXPECT_EQ (spec.maximumValue(), (float) c.maximum);
        EXPECT_EQ (spec.unit, "");
        EXPECT_EQ (spec.description, c.description);
        EXPECT_EQ (spec.choices, c.choices);
    }
}

TEST (ReverbSettingTable, OnlyTheWholeNumberRowsAreNotFloat)
{
    for (const auto& spec : reverbSettingSpecs)
    {
        // These are the same seven rows as the whole-number cases; any row outside them must be
        // floatKind, and these must not be.
        const bool wholeNumber = spec.index == 1 || spec.index == 2 || spec.index == 6 || spec.index == 7
                                 || spec.index == 17 || spec.index == 21 || spec.index == 25;
        EXPECT_EQ (spec.kind != ParameterSpec::floatKind, wholeNumber) << spec.name;
    }
}

TEST (ReverbSettingTable, RoomAndPresetNamesPairUpWithEmbeddedResources)
{
    // The loop runs to roomImpulseResources.size(), so that list must not be longer than the five
    // rows here.
    const char* rooms[][2] = { { "home_office_wav", "HOME OFFICE" }, { "bright_room_wav", "KITCHEN" },
                               { "large_room_wav", "LIVING ROOM" },  { "studio_wav", "HALLWAY" },
                               { "small_booth_wav", "CLOSET" } };
    for (size_t k = 0; k < roomImpulseResources.size(); ++k)
    {
        EXPECT_STREQ (roomImpulseResources[k], rooms[k][0]);
        EXPECT_STREQ (roomDisplayNames[k], rooms[k][1]);
    }

    // The preset order normal, dark, bright, cold, warm, boomy is the column order storedSettings
    // uses in the preset block test.
    const char* presets[][2] = { { "normal_drp", "NATURAL" }, { "dark_drp", "NORTH LAKE" }, { "bright_drp", "MOONLIT" },
                                 { "cold_drp", "GLACIER" },   { "warm_drp", "WOODEN" },     { "boomy_drp", "DYNAMITE" } };
    for (size_t k = 0; k < reverbPresetResources.size(); ++k)
    {
        EXPECT_STREQ (reverbPresetResources[k], presets[k][0]);
        EXPECT_STREQ (reverbPresetDisplayNames[k], presets[k][1]);
    }

    // Both name lists are copied into vectors of const char* so that a single initializer list can
    // hold them and one loop can check every name.
    for (const auto& names : { std::vector<const char*> (roomImpulseResources.begin(), roomImpulseResources.end()),
                               std::vector<const char*> (reverbPresetResources.begin(), reverbPresetResources.end()) })
        for (const char* name : names)
        {
            int size = 0;
            EXPECT_NE (findEmbeddedResource (name, size), nullptr) << name;
            EXPECT_GT (size, 0) << name;
        }
}
