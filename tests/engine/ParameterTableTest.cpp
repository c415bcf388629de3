/*
 * Checks the global parameter table that the host sees. It covers the row count and order, the
 * fields every row shares, a sample of names and defaults, the identifiers built from each row,
 * and the conversion between a row's own units and the 0..1 normalised range. Each test reads
 * parameterSpecs or builds a lone ParameterSpec, so no processor is needed and the tests may run
 * in any order.
 */
#include "engine/ParameterTable.h"

#include <gtest/gtest.h>

#include <set>

TEST (ParameterTable, HoldsSeventyNineUnitRowsInHostOrder)
{
    // Every row is a plain 0..1 float whose index field equals its position, so the host index and
    // the table index are the same number.
    ASSERT_EQ (parameterSpecs.size(), 79u);
    for (size_t i = 0; i < parameterSpecs.size(); ++i)
    {
        const auto& spec = parameterSpecs[i];
        EXPECT_EQ (spec.index, (int) i);
        EXPECT_EQ (spec.kind, ParameterSpec::floatKind);
        EXPECT_EQ (spec.minimumValue(), 0.0f);
        EXPECT_EQ (spec.maximumValue(), 1.0f);
        EXPECT_EQ (spec.unit, "%");
        EXPECT_EQ (spec.description, spec.name);
        EXPECT_TRUE (spec.choices.empty());
    }
}

TEST (ParameterTable, NamesAndDefaults)
{
    struct Row
    {
        int index;
        const char* name;
        float defaultValue;
    };
    // A sample of rows: the seven master rows at 0..6, all six rows of pad C at 7..12, and spot
    // checks further in, where pads run six rows apart.
    const Row rows[] = {
        { 0, "Reverb Level", 0.25f }, { 1, "Reverb Decay", 0.3f },    { 2, "Bass", 0.5f },
        { 3, "Mid", 0.5f },           { 4, "Treble", 0.5f },          { 5, "Compression", 0.25f },
        { 6, "Master Volume", 0.7072f }, { 7, "Note C Pan", 0.5f },   { 8, "Note C Gain", 0.7f },
        { 9, "Note C Dynamics", 0.4f }, { 10, "Note C Room", 0.5f },  { 11, "Note C Reverb", 0.2f },
        { 12, "Note C Pitch", 0.5f }, { 15, "Note C# Dynamics", 0.4f }, { 70, "Note A# Room", 0.5f },
        { 78, "Note B Pitch", 0.5f },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (parameterSpecs[(size_t) row.index].name, row.name);
        EXPECT_EQ (parameterSpecs[(size_t) row.index].defaultAsFloat(), row.defaultValue) << row.name;
    }
}

TEST (ParameterTable, IdentifiersAreIndexThenNameAndDistinct)
{
    std::set<std::string> identifiers;
    for (const auto& spec : parameterSpecs)
        identifiers.insert (ParameterTable::identifierFor (spec));

    EXPECT_EQ (identifiers.size(), 79u);
    // The identifier is the decimal index followed at once by the name, with no separator; the set
    // of 79 above shows that no two identifiers collide.
    EXPECT_EQ (ParameterTable::identifierFor (parameterSpecs[0]), "0Reverb Level");
    EXPECT_EQ (ParameterTable::identifierFor (parameterSpecs[10]), "10Note C Room");
    EXPECT_EQ (ParameterTable::identifierFor (parameterSpecs[70]), "70Note A# Room");
    EXPECT_EQ (ParameterTable::identifierFor (parameterSpecs[78]), "78Note B Pitch");
}

TEST (ParameterSpec, NormalisesByTheKindRule)
{
    ParameterSpec floatRow;
    floatRow.minimum.asFloat = -2.0f;
    floatRow.maximum.asFloat = 6.0f;
    // Float rows scale linearly over their bounds: (0 - -2) / (6 - -2) = 0.25, and back, -2 + 0.75
    // * 8 = 4.
    EXPECT_EQ (toNormalised (floatRow, 0.0f), 0.25f);
    EXPECT_EQ (fromNormalised (floatRow, 0.75f), 4.0f);

    ParameterSpec integerRow;
    integerRow.kind = ParameterSpec::integerKind;
    integerRow.minimum.asInt = 0;
    integerRow.maximum.asInt = 4;
    // Integer rows use the same rule over their int bounds: 1 / 4 = 0.25, and 0.5 * 4 = 2,
    // returned as a float.
    EXPECT_EQ (toNormalised (integerRow, 1.0f), 0.25f);
    EXPECT_EQ (fromNormalised (integerRow, 0.5f), 2.0f);
}
