/*
 * Reads the six embedded reverb preset blocks named in reverbPresetResources and checks them two
 * ways. Read as 26 little-endian floats plus one trailing 32-bit word, the raw bytes must equal
 * storedSettings and trailingWords exactly. Those normalised values, mapped through fromNormalised
 * with each row's reverbSettingSpecs entry, must then give the expected working values to four
 * significant digits. The helpers run wordAt, then settingAt, then mapped to turn a block into a
 * working value, and presetBlock fetches the block by preset index.
 */
#include "engine/ReverbSettingTable.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
constexpr int numPresets = ReverbSettingTable::numPresets;
constexpr int numSettings = ReverbSettingTable::numSettings;
// 108 bytes is 27 four-byte words: one for each of the 26 setting rows, then the trailing word.
constexpr int storedBlockSize = 108;

// The stored normalised settings, one row per setting, one column per preset in the order
// normal, dark, bright, cold, warm, boomy.
constexpr float storedSettings[numSettings][numPresets] = {
    { 0.011111111f, 0.044366427f, 0.011111111f, 0.027222224f, 0.027222224f, 0.005f },
    { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f },
    { 0.75f, 0.75f, 0.75f, 0.25f, 0.5f, 0.75f },
    { 0.0349606f, 0.10258443f, 0.04234213f, 0.006827474f, 0.011101259f, 0.003200523f },
    { 0.12820515f, 0.12820515f, 0.1538463f, 0.24358988f, 0.25641057f, 0.6538465f },
    { 0.58461475f, 0.35384536f, 0.6871788f, 0.15384616f, 0.37179473f, 0.6358964f },
    { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f },
    { 0.75f, 0.5f, 0.5f, 0.75f, 0.5f, 0.5f },
    { 0.18269138f, 0.019802926f, 0.08079645f, 0.025683153f, 0.031160386f, 0.07829045f },
    { 0.1923077f, 0.1923077f, 0.038461566f, 0.14102565f, 0.06410265f, 0.038461566f },
    { 0.42307717f, 0.6282056f, 0.6923083f, 0.71794933f, 0.7051291f, 0.69230825f },
    { 0.05860265f, 0.046471372f, 0.03707944f, 0.06229659f, 0.051517382f, 0.12680188f },
    { 0.7678155f, 0.5166025f, 1.0f, 0.76781434f, 0.51660156f, 0.40959975f },
    { 0.83249956f, 0.6862496f, 0.5962496f, 0.9437501f, 0.6849998f, 0.8099999f },
    { 0.86837447f, 0.71087444f, 0.86837447f, 0.77625024f, 0.8887502f, 0.86837447f },
    { 0.17875007f, 0.17875007f, 0.17875007f, 0.16750008f, 0.16750008f, 0.17875007f },
    { 0.30037498f, 0.30037498f, 0.09787496f, 0.089999996f, 0.089999996f, 0.09787496f },
    { 0.5f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f },
    { 0.6625001f, 0.75250006f, 0.7974998f, 0.7299999f, 0.73000026f, 0.67375f },
    { 1.0f, 0.8087497f, 1.0f, 1.0f, 1.0f, 0.31499997f },
    { 1.0f, 1.0f, 1.0f, 1.0f, 0.6287499f, 1.0f },
    { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f },
    { 0.81757796f, 0.81757796f, 0.81757796f, 0.81757796f, 0.81757796f, 0.81757796f },
    { 0.011434681f, 0.011434681f, 0.011434681f, 0.011434681f, 0.011434681f, 0.011434681f },
    { 0.018181741f, 0.018181741f, 0.018181741f, 0.018181741f, 0.018181741f, 0.018181741f },
    { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f },
};

// The trailing word is read as a raw integer, not a float, in the same preset order as the columns
// of storedSettings.
constexpr std::uint32_t trailingWords[numPresets] = { 1, 0, 0, 0, 0, 1 };

// Bytes are taken from the highest address down, each shifted in below the last, so the bytes 01
// 00 00 00 give 1. The uint8_t cast stops bytes of 0x80 and above from sign-extending through
// char.
std::uint32_t wordAt (const char* data, int index)
{
    std::uint32_t word = 0;
    for (int b = 3; b >= 0; --b)
        word = (word << 8) | (std::uint8_t) data[4 * index + b];
    return word;
}

float settingAt (const char* data, int row)
{
    const auto word = wordAt (data, row);
    float value;
    // memcpy copies the word's 32 bits into the float unchanged, so the later EXPECT_EQ compares
    // stored bits against the table rather than a converted value.
    std::memcpy (&value, &word, sizeof (value));
    return value;
}

const char* presetBlock (int preset, int& size)
{
    // preset indexes reverbPresetResources, whose order must match the columns of storedSettings;
    // size receives the block length.
    return findEmbeddedResource (reverbPresetResources[(size_t) preset], size);
}

float mapped (const char* block, int row)
{
    // row picks both the stored word and its reverbSettingSpecs entry, so block rows must share
    // index order with the spec table.
    return fromNormalised (reverbSettingSpecs[(size_t) row], settingAt (block, row));
}

// True when actual, written to four significant digits, gives expected.
::testing::AssertionResult matchesToFourDigits (double actual, double expected)
{
    // step is one unit in the fourth significant digit of expected. For 718.5, log10 is about 2.86
    // and its floor is 2, so step is 0.1 and actual must lie within 0.05, with a 1.0001 factor for
    // rounding slack. expected must be nonzero, since log10 of 0 has no finite floor.
    const double step = std::pow (10.0, std::floor (std::log10 (std::abs (expected))) - 3.0);
    if (std::abs (actual - expected) <= 0.5 * step * 1.0001)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected << " to four significant digits";
}
} // namespace

TEST (ReverbPresetBlocks, EveryBlockHoldsItsStoredValuesAndTrailingWord)
{
    for (int preset = 0; preset < numPresets; ++preset)
    {
        SCOPED_TRACE (reverbPresetResources[(size_t) preset]);
        int size = 0;
        const char* block = presetBlock (preset, size);
        ASSERT_NE (block, nullptr);
        // Checking the size first keeps every word index up to numSettings inside the 108 bytes.
        ASSERT_EQ (size, storedBlockSize);

        for (int row = 0; row < numSettings; ++row)
            EXPECT_EQ (settingAt (block, row), storedSettings[row][preset]) << "row " << row;

        EXPECT_EQ (wordAt (block, numSettings), trailingWords[preset]);
    }
}

TEST (ReverbPresetBlocks, MappedSettingsGiveTheWorkingValues)
{
    struct Derived
    {
        int row;
        double values[numPresets];
    };
    // Each row lists its mapped value per preset in storedSettings' column order, rounded to four
    // significant digits.
    const Derived derived[] = {
        { ReverbSettingTable::preDelay, { 3.333, 13.31, 3.333, 8.167, 8.167, 1.5 } },
        { ReverbSettingTable::preEqFrequency, { 718.5, 2070, 866.0, 156.4, 241.8, 83.95 } },
        { ReverbSettingTable::preEqQ, { 0.7282, 0.7282, 0.8538, 1.294, 1.356, 3.304 } },
        { ReverbSettingTable::preEqGain, { 2.708, -4.677, 5.990, -11.08, -4.103, 4.349 } },
        { ReverbSettingTable::postEqFrequency, { 3670, 415.7, 1634, 533.1, 642.6, 1584 } },
        { ReverbSettingTable::postEqQ, { 1.042, 1.042, 0.2885, 0.7910, 0.4141, 0.2885 } },
        { ReverbSettingTable::postEqGain, { -2.462, 4.103, 6.154, 6.974, 6.564, 6.154 } },
        { ReverbSettingTable::damping, { 15360, 10340, 20000, 15360, 10340, 8204 } },
        { ReverbSettingTable::modRate, { 0.2198, 0.2198, 0.2198, 0.2091, 0.2091, 0.2198 } },
    };
    const int preEqTypes[numPresets] = { 3, 3, 3, 1, 2, 3 };
    const int postEqTypes[numPresets] = { 3, 2, 2, 3, 2, 2 };
    const int reverbTypes[numPresets] = { 1, 2, 0, 0, 0, 0 };

    for (int preset = 0; preset < numPresets; ++preset)
    {
        SCOPED_TRACE (reverbPresetResources[(size_t) preset]);
        int size = 0;
        const char* block = presetBlock (preset, size);
        ASSERT_EQ (size, storedBlockSize);

        for (const auto& d : derived)
            EXPECT_TRUE (matchesToFourDigits (mapped (block, d.row), d.values[preset])) << "row " << d.row;

        // EQ types round to the nearest integer, ties to even; the reverb type truncates.
        EXPECT_EQ ((int) std::nearbyint (mapped (block, ReverbSettingTable::preEqType)), preEqTypes[preset]);
        EXPECT_EQ ((int) std::nearbyint (mapped (block, ReverbSettingTable::postEqType)), postEqTypes[preset]);
        // The plain int cast truncates toward zero, so a mapped 1.9 would give type 1.
        EXPECT_EQ ((int) mapped (block, ReverbSettingTable::reverbType), reverbTypes[preset]);

        // Both bypass rows are checked on their raw normalised value, not a mapped one; the stored
        // table holds 0.0 there for every preset.
        EXPECT_FALSE (settingAt (block, ReverbSettingTable::preEqBypass) > 0.5f);
        EXPECT_FALSE (settingAt (block, ReverbSettingTable::postEqBypass) > 0.5f);
    }
}
