/*
 * Designs and runs a four-lane biquad whose coefficients follow per-lane ramps of frequency, Q and
 * gain. The setters only start ramps. When a ramp is running or the type has changed, tick calls
 * design, which advances the ramps it reads and writes savedDesign and the live coefficients.
 * While bypassed, design ignores the type and drives a peak filter whose gain morphs to one,
 * leaving savedDesign untouched for the return. setSampleRate and reset redesign from the values
 * in force without moving any ramp.
 */
#include "engine/dsp/SimdBiquad.h"

namespace
{
constexpr Float4 twoPi = constantSplat (6.2831855f);
constexpr Float4 pi = constantSplat (3.1415927f);
constexpr Float4 two = constantSplat (2.0f);
constexpr Float4 minusTwo = constantSplat (-2.0f);
constexpr Float4 rootTwo = constantSplat (1.41421354f); // sqrt (2.0f)

SimdBiquad::Coefficients normalise (Float4 b0, Float4 b1, Float4 b2, Float4 a0, Float4 a1, Float4 a2) noexcept
{
    // Dividing every term by a0 gives the a0 = 1 form that tick assumes.
    const Float4 inverse = float4One / a0;
    return { b0 * inverse, b1 * inverse, b2 * inverse, a1 * inverse, a2 * inverse };
}

struct CookbookTerms
{
    Float4 cosine, alpha, a;
};

CookbookTerms cookbookTerms (Float4 rate, Float4 hz, Float4 q, Float4 linearGain) noexcept
{
    const auto sc = sincos4 ((twoPi * hz) / rate);
    // A is the square root of the linear gain, so a peak's centre gain, A squared, equals that
    // linear gain.
    return { sc.cosine, sc.sine / (two * q), sqrt4 (linearGain) };
}

// tan(pi f / fs), the bilinear transform's prewarped corner.
Float4 prewarp (Float4 rate, Float4 hz) noexcept
{
    return tan4 ((pi * hz) / rate);
}
} // namespace

//==============================================================================
void SimdBiquad::Ramp::start (Float4 newTarget) noexcept
{
    target = newTarget;
    countdown = length;
    // Spreads the distance evenly over length advances: going from 1000 to 2000 with length 256,
    // each advance adds 3.90625.
    step = (target - current) / splat ((float) length);
}

void SimdBiquad::Ramp::settleAt (Float4 value) noexcept
{
    current = value;
    target = value;
    step = float4Zero;
    countdown = 0;
    length = steps;
}

void SimdBiquad::Ramp::bringToRest() noexcept
{
    current = target;
    countdown = 0;
}

Float4 SimdBiquad::Ramp::advance() noexcept
{
    // A finished ramp keeps returning its target, so extra advances change nothing.
    if (countdown <= 0)
        return target;

    --countdown;
    current += step;
    return current;
}

//==============================================================================
SimdBiquad::SimdBiquad() noexcept
{
    // These are the values each ramp holds until a setter starts it.
    frequencyRamp.settleAt (splat (1000.0f));
    qRamp.settleAt (splat (0.1f));
    gainRamp.settleAt (float4One);
    bypassMorphRamp.settleAt (float4One);

    // The reset after the first design brings the ramps to rest and silences the state.
    updateCoefficients();
    reset();
}

void SimdBiquad::setSampleRate (Float4 hz) noexcept
{
    sampleRate = hz;
    redesignWithoutAdvancing();
}

void SimdBiquad::setFilterType (std::int32_t type) noexcept
{
    filterType = type;
    updateCoefficients();
}

void SimdBiquad::setBypassed (bool shouldBeBypassed) noexcept
{
    // Only a change of state starts a morph: repeating "on" must not jump back to the filter.
    if (shouldBeBypassed == bypassed)
        return;

    bypassed = shouldBeBypassed;

    if (bypassed)
    {
        // The morph ramps from the gain the filter was heading for up to one. A peak with A = 1
        // has b0 = a0, b1 = a1 and b2 = a2, so its output equals its input.
        bypassMorphRamp.current = gainRamp.target;
        bypassMorphRamp.length = Ramp::steps;
        bypassMorphRamp.start (float4One);
        return;
    }

    // Leaving bypass drops the morph at once, and the redesign restores the type's own design.
    bypassMorphRamp.settleAt (float4One);
    updateCoefficients();
}

void SimdBiquad::reset() noexcept
{
    s1 = float4Zero;
    s2 = float4Zero;

    frequencyRamp.bringToRest();
    qRamp.bringToRest();
    gainRamp.bringToRest();
    bypassMorphRamp.bringToRest();

    redesignWithoutAdvancing();
}

//==============================================================================
void SimdBiquad::updateCoefficients() noexcept
{
    design ([] (Ramp& ramp) { return ramp.advance(); });
}

void SimdBiquad::redesignWithoutAdvancing() noexcept
{
    // valueInForce reads a ramp without counting it down, so a redesign for a new rate or after
    // reset uses up no ramp steps.
    design ([] (Ramp& ramp) { return ramp.valueInForce(); });
}

template <typename RampValue>
void SimdBiquad::design (RampValue valueOf) noexcept
{
    if (bypassed)
    {
        // The morph gain, Q and frequency, in this order; the saved design stays as it was.
        const Float4 morphGain = valueOf (bypassMorphRamp);
        const Float4 q = valueOf (qRamp);
        coefficients = designPeak (sampleRate, valueOf (frequencyRamp), q, morphGain);
        return;
    }

    switch (filterType)
    {
        case highPass:
            savedDesign = designHighPass (sampleRate, valueOf (frequencyRamp));
            break;

        case lowPass:
            savedDesign = designLowPass (sampleRate, valueOf (frequencyRamp));
            break;

        case lowShelf:
        case peak:
        case highShelf:
        {
            // Only the ramps read here move; a high or low pass advances the frequency ramp alone.
            const Float4 linearGain = valueOf (gainRamp);
            const Float4 q = valueOf (qRamp);
            const Float4 hz = valueOf (frequencyRamp);

            if (filterType == lowShelf)
                savedDesign = designLowShelf (sampleRate, hz, q, linearGain);
            else if (filterType == peak)
                savedDesign = designPeak (sampleRate, hz, q, linearGain);
            else
                savedDesign = designHighShelf (sampleRate, hz, q, linearGain);
            break;
        }

        default:
            break;
    }

    coefficients = savedDesign;
}

//==============================================================================
bool SimdBiquad::needsUpdate() const noexcept
{
    // A type set through setFilterType differs from appliedType until the next tick, which records
    // it and redesigns.
    return frequencyRamp.isRunning() || gainRamp.isRunning() || qRamp.isRunning()
        || bypassMorphRamp.isRunning() || filterType != appliedType;
}

Float4 SimdBiquad::tick (Float4 x) noexcept
{
    if (needsUpdate())
    {
        appliedType = filterType;
        updateCoefficients();
    }

    const Coefficients& c = coefficients;
    // s1 and s2 carry the partial sums of the transposed direct form II from the previous sample
    // into this one.
    const Float4 y = c.b0 * x + s1;
    s1 = c.b1 * x - c.a1 * y + s2;
    s2 = c.b2 * x - c.a2 * y;
    return y;
}

void SimdBiquad::tick (Float4& left, Float4& right) noexcept
{
    const Float4 y = tick (joinStereo (left, right));
    left = splatLane0 (y);
    right = splatLane2 (y);
}

//==============================================================================
SimdBiquad::Coefficients SimdBiquad::designPeak (Float4 rate, Float4 hz, Float4 q, Float4 linearGain) noexcept
{
    const auto t = cookbookTerms (rate, hz, q, linearGain);
    const Float4 minusTwoCos = minusTwo * t.cosine;
    // The numerator uses alpha times A and the denominator alpha over A, so a gain and its
    // reciprocal give mirrored curves.
    return normalise (float4One + t.alpha * t.a, minusTwoCos, float4One - t.alpha * t.a,
                      float4One + t.alpha / t.a, minusTwoCos, float4One - t.alpha / t.a);
}

SimdBiquad::Coefficients SimdBiquad::designLowShelf (Float4 rate, Float4 hz, Float4 q, Float4 linearGain) noexcept
{
    const auto t = cookbookTerms (rate, hz, q, linearGain);
    const Float4 aPlusOne = t.a + float4One;
    const Float4 aMinusOne = t.a - float4One;
    const Float4 shelfSlope = two * sqrt4 (t.a) * t.alpha;

    return normalise (t.a * ((aPlusOne - aMinusOne * t.cosine) + shelfSlope),
                      two * t.a * (aMinusOne - aPlusOne * t.cosine),
                      t.a * ((aPlusOne - aMinusOne * t.cosine) - shelfSlope),
                      (aPlusOne + aMinusOne * t.cosine) + shelfSlope,
                      minusTwo * (aMinusOne + aPlusOne * t.cosine),
                      (aPlusOne + aMinusOne * t.cosine) - shelfSlope);
}

SimdBiquad::Coefficients SimdBiquad::designHighShelf (Float4 rate, Float4 hz, Float4 q, Float4 linearGain) noexcept
{
    const auto t = cookbookTerms (rate, hz, q, linearGain);
    const Float4 aPlusOne = t.a + float4One;
    const Float4 aMinusOne = t.a - float4One;
    const Float4 shelfSlope = two * sqrt4 (t.a) * t.alpha;

    return normalise (t.a * ((aPlusOne + aMinusOne * t.cosine) + shelfSlope),
                      minusTwo * t.a * (aMinusOne + aPlusOne * t.cosine),
                      t.a * ((aPlusOne + aMinusOne * t.cosine) - shelfSlope),
                      (aPlusOne - aMinusOne * t.cosine) + shelfSlope,
                      two * (aMinusOne - aPlusOne * t.cosine),
                      (aPlusOne - aMinusOne * t.cosine) - shelfSlope);
}

SimdBiquad::Coefficients SimdBiquad::designHighPass (Float4 rate, Float4 hz) noexcept
{
    // At hz = rate / 4, k = tan(pi/4) = 1 and n = 1/(2 + 1.414) = 0.2929, giving b = {0.293,
    // -0.586, 0.293}, a1 = 0 and a2 = 0.172.
    const Float4 k = prewarp (rate, hz);
    const Float4 kSquared = k * k;
    const Float4 n = float4One / (float4One + rootTwo * k + kSquared);
    return { n, minusTwo * n, n, two * (kSquared - float4One) * n, (float4One - rootTwo * k + kSquared) * n };
}

SimdBiquad::Coefficients SimdBiquad::designLowPass (Float4 rate, Float4 hz) noexcept
{
    // Using 1/k in place of k gives the low pass: the same quarter-rate corner yields b = {0.293,
    // 0.586, 0.293}, a1 = 0 and a2 = 0.172.
    const Float4 c = float4One / prewarp (rate, hz);
    const Float4 cSquared = c * c;
    const Float4 n = float4One / (float4One + rootTwo * c + cSquared);
    return { n, two * n, n, two * (float4One - cSquared) * n, (float4One - rootTwo * c + cSquared) * n };
}
