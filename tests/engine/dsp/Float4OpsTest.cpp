/*
 * Checks the Float4 operations lane by lane, and bit for bit where the exact result matters. It
 * covers worked values and saturation for exp, log, pow, decibels and truncation, and the odd and
 * even symmetry of sine and cosine. It sweeps each approximation's error against the
 * double-precision standard functions, then covers arithmetic, shuffles, selects, wraps, gathers,
 * interleaving, aligned allocation, and the spread and downmix between a stereo pair and each
 * layout code. Results come out through lanesOf, or through bitsOf where a zero's sign or a NaN
 * pattern must also match.
 */
#include "tests/engine/dsp/Float4Lanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Fed as input to show what each function gives for a NaN lane, never compared as an expected
// value with ==.
constexpr float quietNaN = std::numeric_limits<float>::quiet_NaN();
// The pattern log4 gives for lanes at or below zero; as a float it is a NaN, so it can only be
// checked through bitsOf.
constexpr std::uint32_t allBitsOne = 0xffffffffu;

// One row of a worked-value table: the input splatted into all four lanes, and the exact float
// every lane must give back.
struct WorkedValue
{
    float input;
    float expected;
};

// Compares bit patterns, not values: an expected +0 fails against -0, and equal NaNs would still
// have to share their bits.
void expectSplatOf (Float4 result, float expected)
{
    for (float lane : lanesOf (result))
        EXPECT_EQ (bitsOf (lane), bitsOf (expected)) << lane << " vs " << expected;
}

// Each row's input splatted through the function gives exactly the row's value in every lane.
template <std::size_t rows>
void expectWorkedValues (Float4 (*function) (Float4), const WorkedValue (&table)[rows])
{
    // Each row is checked on its own, so one wrong row does not hide the others.
    for (const auto& row : table)
    {
        // Makes a failure report name the row's input.
        SCOPED_TRACE (row.input);
        expectSplatOf (function (splat (row.input)), row.expected);
    }
}
} // namespace

// exp4 saturates instead of overflowing: from 88.37626 up, and for +infinity and NaN, every lane
// gives the same finite 2.4061436e38; from -88.37626 down it gives exactly 0.
TEST (Float4Ops, ExpWorkedValuesAndSaturation)
{
    const WorkedValue table[] = {
        { 0.0f, 1.0f },
        { 1.0f, 2.7182817f },
        { -1.0f, 0.36787945f },
        { 88.37626f, 2.4061436e38f },
        { 100.0f, 2.4061436e38f },
        { std::numeric_limits<float>::infinity(), 2.4061436e38f },
        { quietNaN, 2.4061436e38f },
        { -88.37626f, 0.0f },
        { -100.0f, 0.0f },
    };

    expectWorkedValues (exp4, table);
}

// 0 and +20 dB come out exact; the negative rows record the exact bits the approximation yields,
// so any change to it shows here even while it stays inside the accuracy bound checked further
// down.
TEST (Float4Ops, DecibelsToGainWorkedValues)
{
    const WorkedValue table[] = {
        { 0.0f, 1.0f },
        { 20.0f, 10.0f },
        { -20.0f, 0.099999994f },
        { -60.0f, 0.0009999999f },
    };

    expectWorkedValues (dbToGain4, table);
}

TEST (Float4Ops, LogOfOneIsZeroAndNonPositiveLanesAreAllBitsOne)
{
    // make4 fills lanes in argument order, so lane 0 is log4 (1) and lanes 1 to 3 are +0, -0 and
    // -1.
    const auto lanes = lanesOf (log4 (make4 (1.0f, 0.0f, -0.0f, -1.0f)));
    EXPECT_EQ (lanes[0], 0.0f);
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ (bitsOf (lanes[k]), allBitsOne) << "lane " << k;

    // -infinity is also non-positive and gets the same all-ones pattern.
    EXPECT_EQ (bitsOf (lane0 (log4 (splat (-std::numeric_limits<float>::infinity())))), allBitsOne);
}

TEST (Float4Ops, LogTreatsSubnormalsAsTheSmallestNormal)
{
    // Dividing the smallest normal by 8 gives a subnormal input; log4 must return exactly what it
    // returns for the smallest normal.
    const float smallestNormal = std::numeric_limits<float>::min();
    EXPECT_EQ (lane0 (log4 (splat (smallestNormal / 8.0f))), lane0 (log4 (splat (smallestNormal))));
}

TEST (Float4Ops, PowOfNonPositiveBaseGivesTheUpperExpValue)
{
    // A negative base gives the same upper value exp4 saturates to, not a NaN.
    expectSplatOf (pow4 (splat (-2.0f), splat (3.0f)), 2.4061436e38f);
    // A zero exponent gives exactly 1.
    expectSplatOf (pow4 (splat (10.0f), splat (0.0f)), 1.0f);
}

TEST (Float4Ops, SineIsOddAndCosineEvenBitForBit)
{
    // Arguments run from tiny through multiples near pi/4, pi/2 and pi, up to 12345.6, so range
    // reduction on large inputs is also covered.
    for (float x : { 1.0e-6f, 0.3f, 0.785398f, 1.0f, 1.5707964f, 2.5f, 3.1415927f, 4.0f, 7.0f, 100.0f, 12345.6f })
    {
        SCOPED_TRACE (x);
        const auto plus = sincos4 (splat (x));
        const auto minus = sincos4 (splat (-x));
        // Cosine of -x must have exactly the bits of cosine of x.
        EXPECT_EQ (bitsOf (lane0 (minus.cosine)), bitsOf (lane0 (plus.cosine)));
        // Sine of -x must differ from sine of x only in the sign bit, which the XOR flips.
        EXPECT_EQ (bitsOf (lane0 (minus.sine)), bitsOf (lane0 (plus.sine)) ^ 0x80000000u);
        // sin4 and cos4 must give the same bits as the matching half of sincos4.
        EXPECT_EQ (bitsOf (lane0 (sin4 (splat (x)))), bitsOf (lane0 (plus.sine)));
        EXPECT_EQ (bitsOf (lane0 (cos4 (splat (x)))), bitsOf (lane0 (plus.cosine)));
        // tan4 must equal dividing sincos4's sine by its cosine, with no separate approximation.
        EXPECT_EQ (bitsOf (lane0 (tan4 (splat (x)))), bitsOf (lane0 (plus.sine / plus.cosine)));
    }
}

//==============================================================================
// Accuracy of each approximation against the standard library in double precision, over the
// ranges the engine uses them in. One ulp of a float is at most 2^-23 (1.19e-7) relative.
struct AccuracyCase
{
    // Label printed with a failure.
    const char* name;
    // The sweep runs in double from from to to by step; each point is rounded to float before use.
    double from, to, step;
    // Float approximation under test, wrapped to take and return lane 0.
    float (*approximation) (float);
    double (*reference) (double);
    // True divides the error by the magnitude of the reference value; false keeps it absolute.
    bool relative;
    // Largest allowed error in the row's own measure; 2.4e-7 relative is about two float ulps.
    double bound;
};

// log4 swept over decades: the input is the float nearest 10^e.
float logOfPowerOfTen (float e)
{
    // The float cast rounds 10^e, so the input is the nearest float, not 10^e itself.
    return lane0 (log4 (splat ((float) std::pow (10.0, (double) e))));
}

double logOfPowerOfTenReference (double e)
{
    // Takes the log of that same rounded float, so only log4's error is measured, not the rounding
    // of the input.
    return std::log ((double) (float) std::pow (10.0, e));
}

TEST (Float4Ops, ApproximationsStayWithinTheirErrorBounds)
{
    // Each row keeps to the range its label names; the two log4 decade rows skip e between -0.3
    // and 0.3, which the absolute row near 1 covers.
    const AccuracyCase table[] = {
        { "exp4, 2 ulp relative", -87.0, 88.0, 1.0e-3,
          [] (float x) { return lane0 (exp4 (splat (x))); }, [] (double x) { return std::exp (x); }, true, 2.4e-7 },
        { "log4 of 1e-37..0.5, relative", -37.0, -0.3, 1.0e-4, logOfPowerOfTen, logOfPowerOfTenReference, true, 1.5e-7 },
        { "log4 of 2..1e38, relative", 0.3, 38.0, 1.0e-4, logOfPowerOfTen, logOfPowerOfTenReference, true, 1.5e-7 },
        { "log4 near 1, absolute", 0.5, 2.0, 1.0e-6,
          [] (float x) { return lane0 (log4 (splat (x))); }, [] (double x) { return std::log (x); }, false, 5.0e-8 },
        { "sin4 for |x| <= 100, absolute", -100.0, 100.0, 1.0e-4,
          [] (float x) { return lane0 (sin4 (splat (x))); }, [] (double x) { return std::sin (x); }, false, 1.2e-7 },
        { "cos4 for |x| <= 100, absolute", -100.0, 100.0, 1.0e-4,
          [] (float x) { return lane0 (cos4 (splat (x))); }, [] (double x) { return std::cos (x); }, false, 1.2e-7 },
        { "tan4 below 1.5 rad (prewarp range), relative", -1.5, 1.5, 1.0e-5,
          [] (float x) { return lane0 (tan4 (splat (x))); }, [] (double x) { return std::tan (x); }, true, 4.0e-7 },
        { "dbToGain4 -120..40 dB, relative", -120.0, 40.0, 1.0e-3,
          [] (float db) { return lane0 (dbToGain4 (splat (db))); }, [] (double db) { return std::pow (10.0, db / 20.0); }, true, 1.0e-6 },
        { "pow4 (10, -4..4), relative", -4.0, 4.0, 1.0e-4,
          [] (float b) { return lane0 (pow4 (splat (10.0f), splat (b))); }, [] (double b) { return std::pow (10.0, b); }, true, 1.5e-6 },
    };

    for (const auto& row : table)
    {
        double worst = 0.0;
        // Starts at the first point so a report still names a place when no error exceeds zero.
        double worstAt = row.from;

        for (double x = row.from; x <= row.to; x += row.step)
        {
            // The reference gets this rounded input rather than x, so the gap between x and the
            // float does not count as error.
            const float input = (float) x;
            const double expected = row.reference ((double) input);
            // In relative rows an expected value of zero would divide by zero; none of the swept
            // ranges reaches a zero of its reference except the sine and cosine rows, which are
            // absolute.
            const double error = std::abs ((double) row.approximation (input) - expected)
                               / (row.relative ? std::abs (expected) : 1.0);
            if (! (error <= worst))
            {
                worst = error;
                worstAt = x;
            }
        }

        // Reports the worst error over the whole sweep and the double x where it happened.
        EXPECT_LE (worst, row.bound) << row.name << ", worst at " << worstAt;
    }
}

//==============================================================================
TEST (Float4Ops, TruncationTowardZeroAndItsOutOfRangeValue)
{
    // trunc4 rounds toward zero; -0.5 must give +0, not -0, since rows compare bits. Values from
    // 2^31 up, values below -2^31 and NaN all give -2^31.
    const WorkedValue table[] = {
        { -2.7f, -2.0f },
        { 2.7f, 2.0f },
        { -0.5f, 0.0f },
        { 2147483520.0f, 2147483520.0f },    // the largest float below 2^31
        { -2147483648.0f, -2147483648.0f },  // -2^31 itself is in range
        { 2147483648.0f, -2147483648.0f },   // 2^31
        { 3.0e9f, -2147483648.0f },
        { -3.0e9f, -2147483648.0f },
        { quietNaN, -2147483648.0f },
    };

    // Every row's input is splatted, so the out-of-range value is checked in all four lanes.
    expectWorkedValues (trunc4, table);
}

TEST (Float4Ops, MinAndMaxGiveTheSecondArgumentForNaN)
{
    // A NaN first argument gives the second argument for both min4 and max4.
    EXPECT_EQ (lane0 (min4 (splat (quietNaN), splat (3.0f))), 3.0f);
    EXPECT_EQ (lane0 (max4 (splat (quietNaN), splat (3.0f))), 3.0f);
    // A NaN second argument comes through as the result, so the order of arguments matters.
    EXPECT_TRUE (std::isnan (lane0 (min4 (splat (3.0f), splat (quietNaN)))));
}

TEST (Float4Ops, ArithmeticIsUnfusedAndUnaryMinusIsZeroMinus)
{
    // (1 + 2^-12)^2 - 1 rounds the product first: the 2^-24 term is lost, as without fusing.
    const float a = 1.0f + 1.0f / 4096.0f;
    EXPECT_EQ (lane0 (madd4 (splat (a), splat (a), splat (-1.0f))), (float) (a * a) - 1.0f);
    EXPECT_EQ (lane0 (madd4 (splat (a), splat (a), splat (-1.0f))), 2.0f / 4096.0f);

    // Unary minus works as 0 - x: negating +0 gives +0 with all bits clear, not -0.
    EXPECT_EQ (bitsOf (lane0 (-splat (0.0f))), 0u);
    EXPECT_EQ (lanesOf (-make4 (1, -2, 3, -4)), (std::array<float, 4> { -1, 2, -3, 4 }));
    // A scalar on either side of an operator is applied to every lane.
    EXPECT_EQ (lanesOf (2.0f - make4 (1, 2, 3, 4)), (std::array<float, 4> { 1, 0, -1, -2 }));
    EXPECT_EQ (lanesOf (make4 (1, 2, 3, 4) / 2.0f), (std::array<float, 4> { 0.5f, 1, 1.5f, 2 }));

    // Compound assignment works in place: (1, 2, 3, 4) plus 1 then times 2 gives (4, 6, 8, 10).
    Float4 x = make4 (1, 2, 3, 4);
    x += splat (1.0f);
    x *= splat (2.0f);
    EXPECT_EQ (lanesOf (x), (std::array<float, 4> { 4, 6, 8, 10 }));
}

TEST (Float4Ops, ShufflesAndLaneSums)
{
    const Float4 a = make4 (1, 2, 3, 4);
    const Float4 b = make4 (5, 6, 7, 8);

    // sumLanes writes the total into every lane, not just lane 0.
    EXPECT_EQ (lanesOf (sumLanes (a)), splatLanes (10.0f));
    // joinStereo takes lanes 0 and 1 of the first argument, then lanes 0 and 1 of the second.
    EXPECT_EQ (lanesOf (joinStereo (a, b)), (std::array<float, 4> { 1, 2, 5, 6 }));
    EXPECT_EQ (lanesOf (splatLane0 (a)), splatLanes (1.0f));
    EXPECT_EQ (lanesOf (splatLane2 (a)), splatLanes (3.0f));
    EXPECT_EQ (lane0 (a), 1.0f);
    // Two unit inputs give 2 * 0.707 in every lane.
    EXPECT_EQ (lanesOf (monoSum (splat (1.0f), splat (1.0f))), splatLanes (2.0f * 0.707f));
}

TEST (Float4Ops, SumLanesAddsThePairsFirst)
{
    // (1e8 + -1e8) + (1 + 1) = 2, where a left-to-right sum would lose the ones.
    EXPECT_EQ (lanesOf (sumLanes (make4 (1.0e8f, -1.0e8f, 1.0f, 1.0f))), splatLanes (2.0f));
    // With 1 in lanes 1 and 3, the pairs are (1e8 + 1) and (-1e8 + 1); each rounds back to plus or
    // minus 1e8, since the float spacing at 1e8 is 8, so the total is 0.
    EXPECT_EQ (lanesOf (sumLanes (make4 (1.0e8f, 1.0f, -1.0e8f, 1.0f))), splatLanes (0.0f));
}

TEST (Float4Ops, AllZeroCountsNegativeZeroButNotNaN)
{
    // -0 counts as zero, so the check compares values rather than bits.
    EXPECT_TRUE (isAllZero (make4 (0.0f, -0.0f, 0.0f, -0.0f)));
    // Any non-zero lane makes it false, however small.
    EXPECT_FALSE (isAllZero (make4 (0.0f, 0.0f, 0.0f, 1.0e-30f)));
    // A NaN lane is not zero.
    EXPECT_FALSE (isAllZero (make4 (0.0f, quietNaN, 0.0f, 0.0f)));
}

TEST (Float4Ops, SelectsTakeOtherWhereTheComparisonHolds)
{
    const Float4 dst = splat (9.0f);
    const Float4 other = splat (-1.0f);
    const Float4 a = make4 (1.0f, 2.0f, 3.0f, quietNaN);
    const Float4 b = splat (2.0f);

    // Lanes where a < b take other, the rest keep dst: only lane 0 (1 < 2) changes. Comparisons
    // with NaN are false, so lane 3 keeps dst in all three selects.
    EXPECT_EQ (lanesOf (selectLess (dst, a, b, other)), (std::array<float, 4> { -1, 9, 9, 9 }));
    // Less-or-equal also takes lane 1, where a equals b.
    EXPECT_EQ (lanesOf (selectLessEqual (dst, a, b, other)), (std::array<float, 4> { -1, -1, 9, 9 }));
    // Greater-or-equal takes lanes 1 and 2; lane 3 stays 9 because of the NaN.
    EXPECT_EQ (lanesOf (selectGreaterEqual (dst, a, b, other)), (std::array<float, 4> { 9, -1, -1, 9 }));
}

TEST (Float4Ops, WrapsAddOrSubtractTheLengthOnce)
{
    // Only negative lanes get the length added, and only once: -10 becomes -2 and stays negative.
    EXPECT_EQ (lanesOf (wrapBelowZero (make4 (-1, 0, 5, -10), splat (8))), (std::array<float, 4> { 7, 0, 5, -2 }));
    // Lanes at or above the length lose it once: 8 becomes 0, and 20 becomes 12, still past the
    // length.
    EXPECT_EQ (lanesOf (wrapAtLength (make4 (7, 8, 9, 20), splat (8))), (std::array<float, 4> { 7, 0, 1, 12 }));
}

TEST (Float4Ops, GatherReadsEachLaneFromItsOwnTruncatedFrame)
{
    // Frame i holds 10i + k in lane k, so a result shows both the frame and the lane it came from.
    Float4* frames = allocFloat4 (4);
    ASSERT_NE (frames, nullptr);
    for (int i = 0; i < 4; ++i)
        frames[i] = make4 (10.0f * i, 10.0f * i + 1, 10.0f * i + 2, 10.0f * i + 3);

    // Each lane's index is truncated to a frame number and lane k reads lane k of that frame: 0.9
    // picks frame 0 (value 0), 2.5 picks frame 2, lane 2 (value 22).
    EXPECT_EQ (lanesOf (gather4 (frames, make4 (0.9f, 1.0f, 2.5f, 3.0f))), (std::array<float, 4> { 0, 11, 22, 33 }));
    EXPECT_EQ (lanesOf (gather4 (frames, make4 (3, 2, 1, 0))), (std::array<float, 4> { 30, 21, 12, 3 }));
    freeAligned (frames);
}

TEST (Float4Ops, InterleaveSplatPutsSamplesOuterAndChannelsInner)
{
    const float left[] = { 1, 2, 3 };
    const float right[] = { -1, -2, -3 };
    const float* channels[] = { left, right };
    std::vector<Float4> destination (6);

    // The arguments are 2 channels and 3 samples; the result is 6 frames, one splatted sample
    // each.
    interleaveSplat (channels, 2, 3, destination.data());

    // Frame s * 2 + c holds sample s of channel c, so channels alternate within each sample.
    const float expected[] = { 1, -1, 2, -2, 3, -3 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (lanesOf (destination[(size_t) i]), splatLanes (expected[i])) << i;
}

TEST (Float4Ops, AllocationIsAlignedAndFreeingNullIsAllowed)
{
    // Sizes below, at and just past 16 bytes, and one of a page, must all come back 16-byte
    // aligned.
    for (std::size_t bytes : { 1u, 16u, 17u, 4096u })
    {
        void* block = allocAligned (bytes);
        ASSERT_NE (block, nullptr);
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (block) % 16u, 0u);
        freeAligned (block);
    }

    Float4* frames = allocFloat4 (3);
    ASSERT_NE (frames, nullptr);
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (frames) % 16u, 0u);
    freeAligned (frames);

    // Freeing null must be allowed and do nothing.
    freeAligned (nullptr);
    // Each Float4 holds a 16-byte vector, so this count times the frame size cannot fit in size_t;
    // the allocation must fail with null instead of wrapping to a small block.
    EXPECT_EQ (allocFloat4 (std::numeric_limits<std::size_t>::max() / 8u), nullptr);
}

TEST (Float4Ops, ConstantSplatsHoldTheirValues)
{
    EXPECT_EQ (lanesOf (float4Zero), splatLanes (0.0f));
    EXPECT_EQ (lanesOf (float4One), splatLanes (1.0f));
    EXPECT_EQ (lanesOf (float4Half), splatLanes (0.5f));
    EXPECT_EQ (lanesOf (float4Quarter), splatLanes (0.25f));
    EXPECT_EQ (lanesOf (float4Point707), splatLanes (0.707f));
}

//==============================================================================
namespace
{
// Fill value for frames the function must not write, so any stray write shows up.
constexpr float untouched = -123.0f;

struct LayoutCase
{
    // The layout code passed to the spread or downmix function.
    int code;
    // Expected lane-0 values of the destination frames in order, with one untouched frame after
    // the last written one where the function must stop.
    std::vector<float> channels;
};

std::vector<float> laneZeroOf (const std::vector<Float4>& frames)
{
    std::vector<float> values;
    for (const auto& frame : frames)
        values.push_back (lane0 (frame));
    return values;
}
} // namespace

TEST (Float4Ops, SpreadToLayoutWritesEachLayoutsChannels)
{
    const float left = 0.8f;
    const float right = 0.2f;
    // With left 0.8 and right 0.2, mid is 0.5, front is 0.65, frontRight is 0.35 and quarter is
    // 0.25.
    const float mid = (left + right) * 0.5f;
    const float front = left * 0.5f + mid * 0.5f;
    const float frontRight = right * 0.5f + mid * 0.5f;
    const float quarter = (left + right) * 0.25f;

    // Codes 2 and 6 write nothing, and code 0 writes only left * 0.707 to one frame. Each expected
    // value is computed in the same order as the code under test, so rounding matches exactly.
    const LayoutCase table[] = {
        { 0, { left * 0.707f, untouched } },
        { 1, { left, right, untouched } },
        { 2, { untouched } },
        { 3, { left * 0.5f + quarter, right * 0.5f + quarter, left, right, untouched } },
        { 4, { front, frontRight, mid, left, right, untouched } },
        { 5, { front, frontRight, mid, mid, left, right, untouched } },
        { 6, { untouched } },
        { 7, { front, frontRight, mid, mid, left, right, left * 0.707f, right * 0.707f, untouched } },
    };

    const Float4 source[] = { splat (left), splat (right) };
    for (const auto& row : table)
    {
        // Nine frames cover the widest layout (eight channels) plus the frame that must stay
        // untouched.
        std::vector<Float4> destination (9, splat (untouched));
        spreadToLayout (source, destination.data(), row.code);
        // Cuts the frames back to the row's count, which still includes the untouched frame past
        // the last written one.
        destination.resize (row.channels.size());
        EXPECT_EQ (laneZeroOf (destination), row.channels) << "layout " << row.code;
    }
}

TEST (Float4Ops, DownmixFromLayoutFoldsEachLayoutIntoAPair)
{
    // Channel c of the source holds 1 + c, so every fold shows which channels it read.
    const LayoutCase table[] = {
        { 0, { 1.0f * 0.707f, 1.0f * 0.707f } },
        { 1, { 1.0f, 2.0f } },
        { 2, { untouched, untouched } },
        { 3, { (3.0f + 1.0f) * 0.5f, (4.0f + 2.0f) * 0.5f } },
        { 4, { (4.0f + 3.0f) * 0.707f + 1.0f, (5.0f + 3.0f) * 0.707f + 2.0f } },
        { 5, { (5.0f + 3.0f) * 0.707f + 1.0f, (6.0f + 3.0f) * 0.707f + 2.0f } },
        { 6, { untouched, untouched } },
        { 7, { ((5.0f + 3.0f) + 7.0f) * 0.5f + 1.0f, ((6.0f + 3.0f) + 8.0f) * 0.5f + 2.0f } },
    };

    std::vector<Float4> source;
    // Eight channels are enough for every code in the table.
    for (int c = 0; c < 8; ++c)
        source.push_back (splat (1.0f + (float) c));

    for (const auto& row : table)
    {
        // Two frames prefilled with the fill value, so an unwritten output stays at -123.
        std::vector<Float4> destination (2, splat (untouched));
        downmixFromLayout (source.data(), destination.data(), row.code);
        EXPECT_EQ (laneZeroOf (destination), row.channels) << "layout " << row.code;
    }
}
