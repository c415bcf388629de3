/*
 * Checks that ReverbNetwork::build turns each reverb type's tables into four-lane delay times in
 * samples and gains, mostly at 48 kHz. A parameterised suite checks counts, comb gain, diffuser
 * and modulated times for types 0 to 2, and the mirrored second half of the early taps. Other
 * tests check single early-tap entries, second-half level offsets, comb times with per-side
 * offsets, and release and rebuild.
 */
#include "engine/dsp/ReverbNetwork.h"
#include "tests/engine/dsp/Float4Lanes.h"

#include <gtest/gtest.h>

namespace
{
// The expected shape of one type; times are in seconds and are converted with times().
struct NetworkShape
{
    int type;
    unsigned earlyEntries;
    unsigned combs;
    float combGain;
    std::array<float, 4> diffuserSeconds;
    std::array<float, 4> diffuserGains;
};

class ReverbNetworkShapes : public ::testing::TestWithParam<NetworkShape> {};

// Compares each of the four lanes within the tolerance, naming the quantity and lane on failure.
void expectLanesNear (Float4 actual, std::array<float, 4> expected, float tolerance, const char* what)
{
    const auto lanes = lanesOf (actual);
    for (size_t j = 0; j < 4; ++j)
        EXPECT_NEAR (lanes[j], expected[j], tolerance) << what << " lane " << j;
}

constexpr float rate = 48000.0f;

// Converts seconds, plus an optional offset, to samples at 48 kHz; e.g. 0.0199 s is 955.2 samples.
std::array<float, 4> times (std::array<float, 4> seconds, float offsetSeconds = 0.0f)
{
    return { seconds[0] * rate + offsetSeconds * rate, seconds[1] * rate + offsetSeconds * rate,
             seconds[2] * rate + offsetSeconds * rate, seconds[3] * rate + offsetSeconds * rate };
}
} // namespace

TEST_P (ReverbNetworkShapes, HoldsTheTypesTablesInSamples)
{
    const auto shape = GetParam();
    ReverbNetwork network;
    // splat gives every lane the same rate.
    ASSERT_TRUE (network.build (shape.type, splat (rate)));

    EXPECT_EQ (network.earlyEntryCount, shape.earlyEntries);
    EXPECT_EQ (network.combCount, shape.combs);
    EXPECT_EQ (lanesOf (network.combGain), splatLanes (shape.combGain));
    expectLanesNear (network.diffuserTimes, times (shape.diffuserSeconds), 1.0e-3f, "diffuser time");
    EXPECT_EQ (lanesOf (network.diffuserGains), shape.diffuserGains);
    // The modulated times are the same for all three types, 0.0223 to 0.0233 s.
    expectLanesNear (network.modulatedTimes, times ({ 0.0223f, 0.0227f, 0.0229f, 0.0233f }), 1.0e-3f, "modulated time");

    // The second half repeats the first half's times and gains with negated level offsets.
    const unsigned h = shape.earlyEntries / 2;
    for (unsigned e = 0; e < h; ++e)
    {
        EXPECT_EQ (lanesOf (network.earlyTimes[h + e]), lanesOf (network.earlyTimes[e]));
        EXPECT_EQ (lanesOf (network.earlyGains[h + e]), lanesOf (network.earlyGains[e]));
        EXPECT_EQ (lanesOf (network.earlyLevelOffsets[h + e]), lanesOf (-network.earlyLevelOffsets[e]));
    }

    // The last two lane taps are empty.
    EXPECT_EQ (lanesOf (network.earlyTimes[h - 1])[2], 0.0f);
    // For type 2, h is 2, so entry 1 is checked here; TypeTwoFirstTapEntryAt48kHz shows that its
    // lanes 2 and 3 are zero.
    EXPECT_EQ (lanesOf (network.earlyGains[h - 1])[3], 0.0f);
}

// Types 0 and 1 share 10 early entries, 10 combs at gain 0.1 and the same diffusers. Type 2 has 4
// entries, 8 combs at 0.125, shorter diffusers, and diffuser gains of opposite sign.
INSTANTIATE_TEST_SUITE_P (
    AllTypes, ReverbNetworkShapes,
    ::testing::Values (NetworkShape { 0, 10, 10, 0.1f, { 0.0126f, 0.0373333f, 0.0126f, 0.0373333f }, { -0.707f, 0.707f, -0.707f, 0.707f } },
                       NetworkShape { 1, 10, 10, 0.1f, { 0.0126f, 0.0373333f, 0.0126f, 0.0373333f }, { -0.707f, 0.707f, -0.707f, 0.707f } },
                       NetworkShape { 2, 4, 8, 0.125f, { 0.0077f, 0.0051f, 0.0077f, 0.0051f }, { 0.707f, -0.707f, 0.707f, -0.707f } }));

TEST (ReverbNetwork, TypeTwoFirstTapEntryAt48kHz)
{
    ReverbNetwork network;
    ASSERT_TRUE (network.build (2, splat (rate)));

    // Exact equality with the float products such as 0.0199f x 48000; the near check states the
    // resulting sample values.
    EXPECT_EQ (lanesOf (network.earlyTimes[0]), (std::array<float, 4> { 0.0199f * rate, 0.0354f * rate, 0.0389f * rate, 0.0414f * rate }));
    expectLanesNear (network.earlyTimes[0], { 955.2f, 1699.2f, 1867.2f, 1987.2f }, 1.0e-3f, "tap time");
    EXPECT_EQ (lanesOf (network.earlyGains[0]), (std::array<float, 4> { 1.02f, 0.818f, 0.635f, 0.719f }));
    // The second entry, the last of type 2's first half, fills only two lanes.
    EXPECT_EQ (lanesOf (network.earlyTimes[1]), (std::array<float, 4> { 0.0699f * rate, 0.0796f * rate, 0.0f, 0.0f }));
}

TEST (ReverbNetwork, SecondHalfLevelOffsetsFollowTheTables)
{
    struct Case
    {
        int type;
        unsigned entry;
        std::array<float, 4> offsets;
    };

    // Offsets alternate in sign across lanes and grow in equal steps through the entries. Type 0
    // goes from 2.9 at entry 0, lane 0, to 3.6 at entry 4, lane 3, in 19 steps of about 0.0368;
    // type 2 goes from 2.9 to 3.1 in 7 steps of about 0.0286.
    const Case cases[] = {
        { 0, 0, { -2.90000f, 2.93684f, -2.97368f, 3.01053f } },
        { 0, 4, { -3.48947f, 3.52632f, -3.56316f, 3.60000f } },
        { 1, 0, { -2.80000f, 2.82632f, -2.85263f, 2.87895f } },
        { 1, 3, { -3.11579f, 3.14211f, -3.16842f, 3.19474f } },
        { 2, 0, { -2.90000f, 2.92857f, -2.95714f, 2.98571f } },
        { 2, 1, { -3.01429f, 3.04286f, -3.07143f, 3.10000f } },
    };

    for (const auto& c : cases)
    {
        ReverbNetwork network;
        ASSERT_TRUE (network.build (c.type, splat (rate)));
        // Case entries count from the start of the second half.
        const unsigned h = network.earlyEntryCount / 2;
        SCOPED_TRACE (testing::Message() << "type " << c.type << " entry " << c.entry);
        expectLanesNear (network.earlyLevelOffsets[h + c.entry], c.offsets, 2.0e-5f, "offset");
    }
}

TEST (ReverbNetwork, CombTimesCarryEachTypesSideOffsets)
{
    const std::array<float, 4> row0 { 0.051043f, 0.054671f, 0.061655f, 0.069138f };
    const std::array<float, 4> row3 { 0.138118f, 0.145601f, 0.154036f, 0.161655f };
    const std::array<float, 4> row4 { 0.170726f, 0.178526f, 0.186689f, 0.195533f };

    ReverbNetwork typeZero, typeOne, typeTwo;
    ASSERT_TRUE (typeZero.build (0, splat (rate)));
    ASSERT_TRUE (typeOne.build (1, splat (rate)));
    ASSERT_TRUE (typeTwo.build (2, splat (rate)));

    // Type 0: the offset is added to the seconds, on alternating lanes of each side.
    EXPECT_EQ (lanesOf (typeZero.combTimes[4]), lanesOf ((make4 (row4[0], row4[1], row4[2], row4[3]) + make4 (0.0f, 0.000473f, 0.0f, 0.000473f)) * rate));
    // Comb 5 is type 0's first right comb: it reuses row 0, with the offset on lanes 0 and 2, the
    // opposite lanes to left comb 4.
    EXPECT_EQ (lanesOf (typeZero.combTimes[5]), lanesOf ((make4 (row0[0], row0[1], row0[2], row0[3]) + make4 (0.000473f, 0.0f, 0.000473f, 0.0f)) * rate));
    // Lane 1, for example: (0.178526 + 0.000473) x 48000 = 8591.952.
    expectLanesNear (typeZero.combTimes[4], { 8194.848f, 8591.952f, 8961.072f, 9408.288f }, 2.0e-3f, "type 0 left comb 4");

    // Types 1 and 2: the right comb is the left one plus a fixed offset in samples.
    expectLanesNear (typeOne.combTimes[0], times (row0), 1.0e-3f, "type 1 left comb 0");
    // 0.00043 s is 20.64 samples at 48 kHz. For type 2, comb 7 pairs with comb 3, and 0.0003225 s
    // is 15.48 samples.
    expectLanesNear (typeOne.combTimes[5], times (row0, 0.00043f), 2.0e-3f, "type 1 right comb 0");
    expectLanesNear (typeTwo.combTimes[3], times (row3), 1.0e-3f, "type 2 left comb 3");
    expectLanesNear (typeTwo.combTimes[7], times (row3, 0.00032249998f), 2.0e-3f, "type 2 right comb 3");
}

TEST (ReverbNetwork, ReleaseFreesOnceAndRebuildReplacesTheTables)
{
    ReverbNetwork network;
    ASSERT_TRUE (network.build (0, splat (44100.0f)));
    // Building again replaces type 0's tables: the entry count becomes type 2's 4.
    ASSERT_TRUE (network.build (2, splat (rate)));
    EXPECT_EQ (network.earlyEntryCount, 4u);

    network.release();
    EXPECT_FALSE (network.hasTables());
    EXPECT_EQ (network.earlyEntryCount, 0u);
    EXPECT_EQ (network.combCount, 0u);

    // A second release leaves the network released and without tables.
    network.release();
    EXPECT_FALSE (network.hasTables());
}
