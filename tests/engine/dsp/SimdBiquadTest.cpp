/*
 * Tests a four-lane biquad filter. They check that each filter type's design gives the expected
 * magnitudes, that frequency, gain and bypass changes ramp linearly over 256 ticks, that reset and
 * sample-rate changes redesign at once, that an invalid type is ignored, and that the stereo tick
 * form works. Most tests use settle to reach a still design, read back coefficients and compare
 * them exactly against a direct design call. magnitudeAt checks a design by evaluating its
 * transfer function on lane 0 in double precision.
 */
#include "engine/dsp/SimdBiquad.h"
#include "tests/engine/dsp/Float4Lanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace
{
constexpr double pi = 3.14159265358979323846;
const Float4 rate44k = splat (44100.0f);

// Compares all four lanes for exact equality, not within a tolerance, so a ramped or redesigned
// filter must land on bit-identical coefficients to a fresh design call.
void expectSameCoefficients (const SimdBiquad::Coefficients& actual, const SimdBiquad::Coefficients& expected)
{
    EXPECT_EQ (lanesOf (actual.b0), lanesOf (expected.b0));
    EXPECT_EQ (lanesOf (actual.b1), lanesOf (expected.b1));
    EXPECT_EQ (lanesOf (actual.b2), lanesOf (expected.b2));
    EXPECT_EQ (lanesOf (actual.a1), lanesOf (expected.a1));
    EXPECT_EQ (lanesOf (actual.a2), lanesOf (expected.a2));
}

// |H| on lane 0 at frequency hz, evaluated in double precision.
double magnitudeAt (const SimdBiquad::Coefficients& c, double hz, double rate)
{
    // zInverse is e^(-jω) with ω = 2π·hz/rate; hz 0 gives 1 (DC) and hz 22050 at 44100 gives -1
    // (Nyquist).
    const std::complex<double> zInverse = std::polar (1.0, -2.0 * pi * hz / rate);
    // The numerator is evaluated in Horner form as b0 + z⁻¹(b1 + z⁻¹b2). The denominator starts
    // from 1.0, so the coefficients are taken as already divided by a0.
    const auto numerator = (double) lane0 (c.b0) + zInverse * ((double) lane0 (c.b1) + zInverse * (double) lane0 (c.b2));
    const auto denominator = 1.0 + zInverse * ((double) lane0 (c.a1) + zInverse * (double) lane0 (c.a2));
    return std::abs (numerator / denominator);
}

// A filter settled on the given settings, with no ramp running.
void settle (SimdBiquad& filter, std::int32_t type, float hz, float q, float linearGain)
{
    // The type is set last and reset follows, so every ramp started by these setters ends at its
    // target before the test reads coefficients.
    filter.setFrequency (splat (hz));
    filter.setQ (splat (q));
    filter.setGain (splat (linearGain));
    filter.setFilterType (type);
    filter.reset();
}
} // namespace

TEST (SimdBiquad, ConstructedFilterIsAnIdentity)
{
    SimdBiquad filter;
    const auto c = filter.getCoefficients();
    EXPECT_NEAR (lane0 (c.b0), 1.0f, 1.0e-6f);
    // When b1 equals a1 and b2 equals a2, the numerator matches the denominator (b0 is 1), so H is
    // 1 at every frequency.
    EXPECT_NEAR (lane0 (c.b1), lane0 (c.a1), 1.0e-6f);
    EXPECT_NEAR (lane0 (c.b2), lane0 (c.a2), 1.0e-6f);

    for (int i = 0; i < 64; ++i)
    {
        // Each lane gets a different pattern: a sine, a repeating -1/0/1, a unit impulse and a
        // constant. The identity must hold for all of them within 2e-6.
        const Float4 x = make4 (std::sin ((float) i), (float) (i % 3) - 1.0f, i == 0 ? 1.0f : 0.0f, 0.5f);
        const auto in = lanesOf (x);
        const auto out = lanesOf (filter.tick (x));
        for (int k = 0; k < 4; ++k)
            ASSERT_NEAR (out[(size_t) k], in[(size_t) k], 2.0e-6f) << "sample " << i << " lane " << k;
    }

    // The first tick redesigned the same peak (the applied type started different).
    expectSameCoefficients (filter.getCoefficients(), c);
}

TEST (SimdBiquad, EachTypeMeetsTheCookbookMagnitudes)
{
    struct Case
    {
        const char* name;
        std::int32_t type;
        float hz, q, linearGain;
        double probeHz, expected;
    };
    // The value is √0.5 ≈ 0.7071 (-3 dB). The table expects it at the corner of the pass filters
    // and of a 0.5 high shelf.
    const double halfPower = std::sqrt (0.5);
    // The shelf rows expect the square root of the linear gain at the corner; gain 4 gives 2 and
    // gain 0.5 gives √0.5. The pass filters get gain 9, which has no effect on them. Nyquist is
    // 22050 Hz at this rate.
    const Case table[] = {
        { "peak boost at centre", SimdBiquad::peak, 1000.0f, 0.7f, 2.0f, 1000.0, 2.0 },
        { "peak cut at centre", SimdBiquad::peak, 5000.0f, 2.0f, 0.25f, 5000.0, 0.25 },
        { "peak far below centre", SimdBiquad::peak, 5000.0f, 2.0f, 0.25f, 0.0, 1.0 },
        { "low shelf at corner", SimdBiquad::lowShelf, 200.0f, 0.707f, 4.0f, 200.0, 2.0 },
        { "low shelf at DC", SimdBiquad::lowShelf, 200.0f, 0.707f, 4.0f, 0.0, 4.0 },
        { "low shelf at Nyquist", SimdBiquad::lowShelf, 200.0f, 0.707f, 4.0f, 22050.0, 1.0 },
        { "high shelf at corner", SimdBiquad::highShelf, 5000.0f, 0.5f, 0.5f, 5000.0, halfPower },
        { "high shelf at Nyquist", SimdBiquad::highShelf, 5000.0f, 0.5f, 0.5f, 22050.0, 0.5 },
        { "high shelf at DC", SimdBiquad::highShelf, 5000.0f, 0.5f, 0.5f, 0.0, 1.0 },
        { "high pass at corner", SimdBiquad::highPass, 100.0f, 3.0f, 9.0f, 100.0, halfPower },
        { "high pass at Nyquist", SimdBiquad::highPass, 100.0f, 3.0f, 9.0f, 22050.0, 1.0 },
        { "low pass at corner", SimdBiquad::lowPass, 8000.0f, 3.0f, 9.0f, 8000.0, halfPower },
        { "low pass at DC", SimdBiquad::lowPass, 8000.0f, 3.0f, 9.0f, 0.0, 1.0 },
    };

    for (const auto& row : table)
    {
        SimdBiquad filter;
        settle (filter, row.type, row.hz, row.q, row.linearGain);
        // The tolerance is relative to the expected magnitude, so the 0.25 peak cut is checked to
        // within 5e-5.
        EXPECT_NEAR (magnitudeAt (filter.getCoefficients(), row.probeHz, 44100.0), row.expected, 2.0e-4 * row.expected)
            << row.name;
    }
}

TEST (SimdBiquad, BypassMorphsIntoAnIdentityAndBypassOffRestoresTheTypeAtOnce)
{
    SimdBiquad filter;
    settle (filter, SimdBiquad::peak, 3000.0f, 1.0f, 2.0f);
    const auto filtered = filter.getCoefficients();

    filter.setBypassed (true);
    ASSERT_TRUE (filter.isBypassed());

    // Bypass acts as a peak at the same frequency and Q whose gain ramps from the set gain to 1.
    // Over 256 ticks the gain falls by 1/256 per tick; k = 1 gives 1.99609375 and k = 256 gives
    // exactly 1.
    for (int k = 1; k <= 256; ++k)
    {
        filter.tick (float4Zero);
        const float morphGain = 2.0f - (float) k / 256.0f;
        ASSERT_EQ (lane0 (filter.getBypassMorphRamp().current), morphGain) << k;
        expectSameCoefficients (filter.getCoefficients(),
                                SimdBiquad::designPeak (rate44k, splat (3000.0f), splat (1.0f), splat (morphGain)));
    }

    // The 257th tick finds the morph ramp stopped, and the peak at gain 1 has unit magnitude at
    // its centre.
    filter.tick (float4Zero);
    EXPECT_FALSE (filter.getBypassMorphRamp().isRunning());
    expectSameCoefficients (filter.getCoefficients(), SimdBiquad::designPeak (rate44k, splat (3000.0f), splat (1.0f), float4One));
    EXPECT_NEAR (magnitudeAt (filter.getCoefficients(), 3000.0, 44100.0), 1.0, 1.0e-6);

    // Turning bypass off brings back the filtered design with no ramp, on the call itself and
    // without a tick.
    filter.setBypassed (false);
    expectSameCoefficients (filter.getCoefficients(), filtered);
}

TEST (SimdBiquad, BypassReplacesAnotherTypeByThePeakAtItsFirstStep)
{
    SimdBiquad filter;
    settle (filter, SimdBiquad::lowPass, 500.0f, 0.5f, 0.5f);
    filter.setBypassed (true);
    filter.tick (float4Zero);

    // The morph starts from the stored linear gain 0.5 even though the low pass never used it. One
    // step toward 1 gives 0.5 + 0.5/256 = 0.501953125.
    const float firstGain = 0.5f + 0.5f / 256.0f;
    expectSameCoefficients (filter.getCoefficients(), SimdBiquad::designPeak (rate44k, splat (500.0f), splat (0.5f), splat (firstGain)));
}

// A rate change must never leave coefficients designed for the old rate in force.
TEST (SimdBiquad, SampleRateChangeRedesignsAtOnce)
{
    struct Case
    {
        std::int32_t type;
        bool bypassed;
    };

    for (const auto& row : { Case { SimdBiquad::peak, false }, Case { SimdBiquad::lowPass, false },
                             Case { SimdBiquad::highShelf, false }, Case { SimdBiquad::lowShelf, true } })
    {
        SCOPED_TRACE (::testing::Message() << "type " << row.type << (row.bypassed ? ", bypassed" : ""));
        SimdBiquad filter;
        settle (filter, row.type, 2000.0f, 0.8f, 4.0f);
        // The extra reset finishes the bypass morph so that at44k is a still design.
        filter.setBypassed (row.bypassed);
        filter.reset();
        const auto at44k = filter.getCoefficients();

        filter.setSampleRate (splat (96000.0f));
        const auto at96k = filter.getCoefficients();
        // A changed a1 shows the new rate took effect without a tick.
        EXPECT_NE (lanesOf (at96k.a1), lanesOf (at44k.a1));

        // The same settings designed at 96 kHz from the start.
        SimdBiquad reference;
        // The reference sets the rate before settling, so its design never saw 44.1 kHz.
        reference.setSampleRate (splat (96000.0f));
        settle (reference, row.type, 2000.0f, 0.8f, 4.0f);
        reference.setBypassed (row.bypassed);
        reference.reset();
        expectSameCoefficients (at96k, reference.getCoefficients());
    }
}

TEST (SimdBiquad, ResetEndsRampsWithTheDesignAtTheirTargets)
{
    SimdBiquad filter;
    settle (filter, SimdBiquad::highShelf, 1000.0f, 0.7f, 2.0f);
    filter.setFrequency (splat (5000.0f));
    filter.setGain (splat (0.5f));
    // Ten ticks leave both the frequency and gain ramps part way.
    for (int i = 0; i < 10; ++i)
        filter.tick (splat (1.0f));

    filter.reset();

    EXPECT_FALSE (filter.getFrequencyRamp().isRunning());
    EXPECT_FALSE (filter.getGainRamp().isRunning());
    const auto expected = SimdBiquad::designHighShelf (rate44k, splat (5000.0f), splat (0.7f), splat (0.5f));
    expectSameCoefficients (filter.getCoefficients(), expected);
    // A zero output on zero input shows that reset also cleared the state built up by the ten
    // ticks of 1.0. The unchanged design afterwards shows that no ramp restarted.
    EXPECT_EQ (lane0 (filter.tick (float4Zero)), 0.0f);
    expectSameCoefficients (filter.getCoefficients(), expected);
}

TEST (SimdBiquad, RampsRunTheir256StepsLinearly)
{
    SimdBiquad filter;
    settle (filter, SimdBiquad::peak, 1000.0f, 1.0f, 1.0f);
    // A move of 256 Hz over 256 steps is exactly 1 Hz a tick, so current can be compared exactly:
    // 1001, 1002, … 1256.
    filter.setFrequency (splat (1256.0f));

    for (int k = 1; k <= 256; ++k)
    {
        filter.tick (float4Zero);
        ASSERT_EQ (lane0 (filter.getFrequencyRamp().current), 1000.0f + (float) k) << k;
        ASSERT_EQ (filter.getFrequencyRamp().countdown, 256 - k);
    }
    expectSameCoefficients (filter.getCoefficients(), SimdBiquad::designPeak (rate44k, splat (1256.0f), float4One, float4One));
}

TEST (SimdBiquad, SettingTheValueInForceStillRecomputesFor256Ticks)
{
    SimdBiquad filter;
    settle (filter, SimdBiquad::peak, 1000.0f, 1.0f, 2.0f);
    const auto before = filter.getCoefficients();

    // Setting the current value restarts a 256-step countdown, even though every step redesigns
    // the same peak.
    filter.setFrequency (splat (1000.0f));
    for (int k = 1; k <= 256; ++k)
    {
        filter.tick (float4Zero);
        ASSERT_EQ (filter.getFrequencyRamp().countdown, 256 - k);
    }
    expectSameCoefficients (filter.getCoefficients(), before);
}

TEST (SimdBiquad, GainRampWaitsWhileTheTypeDoesNotReadIt)
{
    SimdBiquad filter;
    settle (filter, SimdBiquad::lowPass, 2000.0f, 0.7f, 1.0f);
    const auto lowPass = filter.getCoefficients();

    filter.setGain (splat (4.0f));
    // The low pass ignores gain, so 300 ticks leave the gain ramp at its full countdown of 256 and
    // the design untouched.
    for (int i = 0; i < 300; ++i)
        filter.tick (float4Zero);

    expectSameCoefficients (filter.getCoefficients(), lowPass);
    EXPECT_EQ (filter.getGainRamp().countdown, 256);

    filter.setFilterType (SimdBiquad::peak);
    // Switching to a type that reads gain takes one ramp step and redesigns at once, leaving 255
    // steps for the ticks below.
    EXPECT_EQ (filter.getGainRamp().countdown, 255);
    for (int i = 0; i < 255; ++i)
        filter.tick (float4Zero);
    EXPECT_FALSE (filter.getGainRamp().isRunning());
    EXPECT_NEAR (magnitudeAt (filter.getCoefficients(), 2000.0, 44100.0), 4.0, 1.0e-3);
}

TEST (SimdBiquad, InvalidTypeKeepsTheLastDesignAndAdvancesNoRamp)
{
    SimdBiquad filter;
    settle (filter, SimdBiquad::highPass, 300.0f, 0.7f, 1.0f);
    const auto highPass = filter.getCoefficients();

    filter.setFrequency (splat (600.0f));
    // Type 7 is not one of the designs. The old high pass stays in force and the new frequency
    // ramp does not move.
    filter.setFilterType (7);
    for (int i = 0; i < 10; ++i)
        filter.tick (float4Zero);

    expectSameCoefficients (filter.getCoefficients(), highPass);
    EXPECT_EQ (filter.getFrequencyRamp().countdown, 256);
}

TEST (SimdBiquad, StereoTickFiltersLanesZeroAndOneOfEachSideTogether)
{
    SimdBiquad stereo, fourLane;
    for (auto* f : { &stereo, &fourLane })
        settle (*f, SimdBiquad::lowPass, 1000.0f, 0.7f, 1.0f);

    for (int i = 0; i < 32; ++i)
    {
        // Lanes 2 and 3 carry junk (±99, 77, 55) that must not reach the stereo result.
        Float4 left = make4 (std::sin (0.3f * (float) i), 0.25f, 99.0f, -99.0f);
        Float4 right = make4 ((float) (i % 5), -0.5f, 77.0f, 55.0f);
        const auto y = lanesOf (fourLane.tick (joinStereo (left, right)));

        // The stereo form writes its results back into left and right. Every lane of left must
        // equal lane 0 of the four-lane result on the joined input, and every lane of right must
        // equal lane 2.
        stereo.tick (left, right);
        ASSERT_EQ (lanesOf (left), splatLanes (y[0])) << i;
        ASSERT_EQ (lanesOf (right), splatLanes (y[2])) << i;
    }
}
