/*
 * Checks the embedded resource table: hashName against known values, findEmbeddedResource for
 * absent and present names, the header bytes of both embedded fonts, and agreement between the
 * lookup and the direct EmbeddedResources symbols.
 */
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

TEST (EmbeddedResources, NameHashMatchesCheckValues)
{
    struct Case
    {
        const char* name;
        std::uint32_t hash;
    };
    // For two bytes the hash is first * 31 + second, each byte signed, so "a\xE9" is 97 * 31 - 23;
    // negative results are compared as wrapped uint32 values.
    const Case cases[] = {
        { "normal_drp", 3039602250u },
        { "bg_png", 2903720751u },
        { "a", 97u },
        // A byte of 0x80 or above counts as negative: 0xE9 is -23.
        { "\xE9", (std::uint32_t) -23 },
        { "a\xE9", 97u * 31u - 23u },
    };
    for (const auto& c : cases)
        EXPECT_EQ (EmbeddedResources::hashName (c.name), c.hash) << c.name;
}

TEST (EmbeddedResources, AbsentNamesGiveNullAndSizeZero)
{
    // size starts at 12345 to prove each lookup writes it. "defaultpads_mxr3x" extends a real
    // name, so only whole-name matches may succeed.
    for (const char* name : { (const char*) nullptr, "", "no_such_resource", "defaultpads_mxr3x", "\xE9\xE9" })
    {
        int size = 12345;
        EXPECT_EQ (findEmbeddedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }
}

TEST (EmbeddedResources, FindsEmbeddedAssetsByName)
{
    struct Case
    {
        const char* name;
        int size;
    };
    const Case cases[] = {
        { "defaultpads_mxr", 4608 },
        { "RubikRegular_ttf", -1 },
        { "RobotoMonoMedium_ttf", -1 },
    };
    for (const auto& c : cases)
    {
        int size = 0;
        const char* data = findEmbeddedResource (c.name, size);
        ASSERT_NE (data, nullptr) << c.name;
        // A size of -1 in the cases means only a lower bound is checked: each font must be over
        // 10000 bytes.
        if (c.size >= 0)
            EXPECT_EQ (size, c.size) << c.name;
        else
            EXPECT_GT (size, 10000) << c.name;
    }
}

TEST (EmbeddedResources, FontsAreTrueTypeFiles)
{
    for (const char* name : { "RubikRegular_ttf", "RobotoMonoMedium_ttf" })
    {
        int size = 0;
        const auto* data = reinterpret_cast<const unsigned char*> (findEmbeddedResource (name, size));
        // This guards the four reads below. The bytes 00 01 00 00 are the TrueType sfnt version
        // tag.
        ASSERT_GE (size, 4);
        EXPECT_EQ (data[0], 0x00);
        EXPECT_EQ (data[1], 0x01);
        EXPECT_EQ (data[2], 0x00);
        EXPECT_EQ (data[3], 0x00);
    }
}

TEST (EmbeddedResources, DirectBlocksMatchTheLookup)
{
    int size = 0;
    EXPECT_EQ (findEmbeddedResource ("defaultpads_mxr", size), EmbeddedResources::defaultpads_mxr);
    EXPECT_EQ (size, EmbeddedResources::defaultpads_mxrSize);
}
