/*
 * Microbenchmarks single SIMD DSP blocks, each tick processing one Float4 of four lanes. Every
 * iteration is one tick, and finish reports one item per iteration, so the rate reads as ticks per
 * second. Most cases configure a block once and hand it to tickEveryIteration. The crossfade,
 * decay-ramp and biquad cases keep their own loops so they can change settings between ticks. They
 * start a new crossfade or frequency ramp as soon as the previous one ends, keeping the moving
 * path under test.
 */
#include "engine/dsp/CrossfadeDelay.h"
#include "engine/dsp/DampedComb.h"
#include "engine/dsp/ModulatedDelay.h"
#include "engine/dsp/MultiTapDelay.h"
#include "engine/dsp/SimdBiquad.h"
#include "engine/dsp/SineLfo.h"

#include <benchmark/benchmark.h>

// Cost per tick of each block at the sizes the reverb uses at 44.1 kHz; every iteration is one tick.
namespace
{
Float4 nextInput (Float4& x)
{
    // Each lane moves a thousandth of the way toward 1 per tick, so the input keeps changing: from
    // 0.1 the next value is 0.1009.
    x = x * 0.999f + 0.001f;
    return x;
}

void finish (benchmark::State& state)
{
    state.SetItemsProcessed (state.iterations());
}

// Ticks the block once per iteration on a slowly moving input.
template <typename Block>
void tickEveryIteration (benchmark::State& state, Block& block)
{
    Float4 x = splat (0.1f);
    for (auto _ : state)
        benchmark::DoNotOptimize (block.tick (nextInput (x)));
    finish (state);
}

// A loop sized and damped as in the reverb at 44.1 kHz, with a 2 s decay.
void prepareLoop (DampedComb& comb, int frames, Float4 delay)
{
    comb.resize (frames);
    comb.sampleRate = splat (44100.0f);
    comb.setDelay (delay);
    comb.setDampingFrequency (splat (8000.0f));
    comb.setDecayTime (splat (2.0f));
}

void BM_MultiTapDelayFiveEntries (benchmark::State& state)
{
    MultiTapDelay taps;
    taps.resize (3528);
    taps.setTapCount (MultiTapDelay::maxTapEntries);
    for (int e = 0; e < MultiTapDelay::maxTapEntries; ++e)
    {
        // Entry e adds 50 * e to all four lanes, so entry 1 spans 150.5 to 3050.75 frames.
        taps.setTapDelays (e, make4 (100.5f, 700.25f, 1500.0f, 3000.75f) + (float) (e * 50));
        taps.tapGains[e] = splat (0.3f);
    }

    tickEveryIteration (state, taps);
}

void BM_CrossfadeDelay (benchmark::State& state)
{
    CrossfadeDelay line;
    line.resize (13671);
    line.jumpToDelay (splat (600.5f));
    // With fading on, a new crossfade starts on the first tick after the previous one ends,
    // alternating between the two delays below.
    const bool fading = state.range (0) != 0;
    const Float4 delays[] = { splat (600.5f), splat (9000.25f) };
    int nextDelay = 1;

    Float4 x = splat (0.1f);
    for (auto _ : state)
    {
        if (fading && ! line.isFading())
        {
            line.crossfadeTo (delays[nextDelay]);
            // Flips between index 1 and 0 so successive fades go long, short, long.
            nextDelay = 1 - nextDelay;
        }
        benchmark::DoNotOptimize (line.tick (nextInput (x)));
    }
    finish (state);
}

void BM_DampedComb (benchmark::State& state)
{
    DampedComb comb;
    prepareLoop (comb, 8644, make4 (1557.3f, 1617.8f, 1491.1f, 1422.6f));
    tickEveryIteration (state, comb);
}

void BM_DampedCombDecayRamp (benchmark::State& state)
{
    DampedComb comb;
    prepareLoop (comb, 8644, splat (1557.3f));

    Float4 seconds = splat (1.0f);
    Float4 x = splat (0.1f);
    for (auto _ : state)
    {
        // Both the decay time and the damping frequency (8000 times it) change every tick, so each
        // tick passes the setters a new value.
        seconds = seconds + 1.0e-6f;
        comb.setDecayTime (seconds);
        comb.setDampingFrequency (seconds * 8000.0f);
        benchmark::DoNotOptimize (comb.tick (nextInput (x)));
    }
    finish (state);
}

void BM_SineLfo (benchmark::State& state)
{
    SineLfo lfo;
    // Slightly different increments per lane keep the four phases from staying aligned.
    lfo.increment = make4 (0.3f, 0.31f, 0.32f, 0.33f);
    for (auto _ : state)
        benchmark::DoNotOptimize (lfo.tick());
    finish (state);
}

void BM_ModulatedDelay (benchmark::State& state)
{
    ModulatedDelay line;
    prepareLoop (line, 22050, make4 (1031.2f, 997.4f, 1100.9f, 1010.0f));
    line.setDepth (splat (160.0f));
    line.lfo.increment = make4 (0.3f, 0.31f, 0.32f, 0.33f);
    tickEveryIteration (state, line);
}

// range(0): 0 at rest, 1 with a frequency ramp always running (coefficients redesigned every tick).
void BM_SimdBiquad (benchmark::State& state)
{
    SimdBiquad filter;
    filter.setFrequency (splat (2000.0f));
    filter.setGain (splat (1.5f));
    filter.setQ (splat (0.7f));
    // The filter type, 0 to 4, comes from the second argument.
    filter.setFilterType (static_cast<std::int32_t> (state.range (1)));
    filter.reset();
    const bool ramping = state.range (0) != 0;

    Float4 hz = splat (2000.0f);
    Float4 x = splat (0.1f);
    for (auto _ : state)
    {
        // A further 1 % step is set only once the previous ramp has finished; after 100 steps hz
        // has grown from 2000 to about 5410.
        if (ramping && ! filter.getFrequencyRamp().isRunning())
        {
            hz = hz * 1.01f;
            filter.setFrequency (hz);
        }
        benchmark::DoNotOptimize (filter.tick (nextInput (x)));
    }
    finish (state);
}

void BM_SimdBiquadStereo (benchmark::State& state)
{
    SimdBiquad filter;
    filter.setFilterType (SimdBiquad::highShelf);

    Float4 left = splat (0.1f);
    Float4 right = splat (-0.1f);
    for (auto _ : state)
    {
        // Left and right go through the stereo tick. Each is then moved halfway toward 0.2 and
        // -0.2 respectively, so the next input differs from the last.
        filter.tick (left, right);
        benchmark::DoNotOptimize (left);
        benchmark::DoNotOptimize (right);
        left = left * 0.5f + 0.1f;
        right = right * 0.5f - 0.1f;
    }
    finish (state);
}
} // namespace

BENCHMARK (BM_MultiTapDelayFiveEntries);
BENCHMARK (BM_CrossfadeDelay)->ArgName ("fading")->Arg (0)->Arg (1);
BENCHMARK (BM_DampedComb);
BENCHMARK (BM_DampedCombDecayRamp);
BENCHMARK (BM_SineLfo);
BENCHMARK (BM_ModulatedDelay);
// Ten cases: ramping off or on, crossed with the five filter types.
BENCHMARK (BM_SimdBiquad)->ArgNames ({ "ramping", "type" })->ArgsProduct ({ { 0, 1 }, { 0, 1, 2, 3, 4 } });
BENCHMARK (BM_SimdBiquadStereo);
