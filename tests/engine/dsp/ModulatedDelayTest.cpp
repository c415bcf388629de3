/*
 * Checks ModulatedDelay, a recirculating delay line whose output read is moved by an LFO, with a
 * lowpass state and per-lane gain. Impulse responses fix where the output sits for a given delay
 * and depth, and how the loop gain repeats it. clear leaves the LFO phase alone, and setDepth
 * clamps the depth so the modulated read stays inside the line. A block run with per-tick arrays
 * must match ticking with the same settings, bit for bit.
 */
#include "engine/dsp/ModulatedDelay.h"
#include "tests/engine/dsp/Float4Lanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// With the LFO standing at 0.5, the output read sits depth / 2 samples behind the loop's read,
// which is taken at the whole part of the delay only.
TEST (ModulatedDelay, OutputReadsTheLoopAtTheWholeDelayPlusTheModulation)
{
    struct Case
    {
        float delay, depth;
        std::vector<float> expected;
    };
    // Delay 3.5 with no depth peaks at tick 3, so the fraction is dropped. Depth 4 adds 2, peaking
    // at tick 5. Depth 3 adds 1.5, splitting the impulse evenly over ticks 4 and 5.
    const Case table[] = {
        { 3.5f, 0.0f, { 0, 0, 0, 1, 0, 0, 0 } },
        { 3.0f, 4.0f, { 0, 0, 0, 0, 0, 1, 0 } },
        { 3.0f, 3.0f, { 0, 0, 0, 0, 0.5f, 0.5f, 0 } },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (::testing::Message() << row.delay << ", depth " << row.depth);
        ModulatedDelay line;
        line.resize (64);
        line.setDelay (splat (row.delay));
        line.setDepth (splat (row.depth));
        EXPECT_EQ (impulseResponse (line, 7), row.expected);
    }
}

TEST (ModulatedDelay, InputEntersTheLoopUnscaledAndRecirculatesByTheGain)
{
    ModulatedDelay line;
    line.resize (64);
    line.setDelay (splat (4.0f));
    // The loop gain is a public field, set directly here without a setter.
    line.gain = splat (0.5f);

    // With delay 4, the impulse returns every 4 ticks, halved each time: 1, 0.5, 0.25.
    const auto out = impulseResponse (line, 13);
    EXPECT_EQ (out[4], 1.0f);
    EXPECT_EQ (out[8], 0.5f);
    EXPECT_EQ (out[12], 0.25f);
}

TEST (ModulatedDelay, ClearKeepsTheLfoRunning)
{
    ModulatedDelay line;
    line.resize (64);
    // The LFO phase moves by the increment each tick, so 10 ticks put it at 1000.
    line.lfo.increment = splat (100.0f);
    for (int t = 0; t < 10; ++t)
        line.tick (splat (1.0f));

    line.clear();

    // clear zeroes the lowpass state but leaves the phase where the ticks brought it.
    EXPECT_EQ (lanesOf (line.lfo.phase), splatLanes (1000.0f));
    EXPECT_EQ (lanesOf (line.lowpassState), splatLanes (0.0f));
}

TEST (ModulatedDelay, DepthKeepsTheModulatedReadInsideTheLine)
{
    // A 64-frame line at delay 3.5: the read may reach trunc(delay) + depth = 62 at most.
    struct Case
    {
        float requested, kept;
    };
    // 1000, infinity and NaN are all cut to 59; small negative depths are kept, but -7 is cut to
    // -0.5.
    const Case table[] = {
        { 10.25f, 10.25f },
        { 59.0f, 59.0f },
        { 1000.0f, 59.0f },
        { std::numeric_limits<float>::infinity(), 59.0f },
        { std::nanf (""), 59.0f },
        { -0.25f, -0.25f },
        { -7.0f, -0.5f },
    };

    for (const auto& row : table)
    {
        ModulatedDelay line;
        line.resize (64);
        line.setDelay (splat (3.5f));
        line.setDepth (splat (row.requested));
        EXPECT_EQ (lanesOf (line.getDepth()), splatLanes (row.kept)) << row.requested;

        // A fast LFO then runs 200 ticks at the kept depth, so reads swing across the depth's
        // whole range.
        line.lfo.increment = splat (1000.0f);
        for (int t = 0; t < 200; ++t)
            line.tick (splat (1.0f));
    }
}

// A run over many ticks takes each tick's loop settings, LFO increment and depth from the arrays
// and must equal ticking with those settings set before each tick, bit for bit, across wraps of
// the line and of the LFO's table.
TEST (ModulatedDelay, RunWithMovingSettingsEqualsTickByTick)
{
    constexpr int ticks = 300;
    ModulatedDelay run, reference;
    for (ModulatedDelay* line : { &run, &reference })
    {
        // A 61-frame line, so blocks of 128 wrap the line more than once.
        line->resize (61);
        line->sampleRate = splat (44100.0f);
        line->setDelay (make4 (20.5f, 22, 23.25f, 24));
        // Lanes start at different LFO phases, so each lane wraps the LFO at a different tick.
        line->lfo.phase = make4 (0, 100, 65000, 30000);
    }

    std::vector<Float4> input (ticks), gains (ticks), coefficients (ticks), inputGains (ticks), increments (ticks), depths (ticks);
    for (int t = 0; t < ticks; ++t)
    {
        input[(size_t) t] = make4 (std::sin (0.21f * t), t % 7 == 0 ? 1.0f : 0.0f, 0.5f, -0.003f * t);
        gains[(size_t) t] = splat (0.8f - 0.001f * t);
        // The reference works as a calculator here: setDampingFrequency derives the two lowpass
        // values, and setDepth clamps, so the arrays hold exactly what the reference will use at
        // each tick.
        reference.setDampingFrequency (splat (1000.0f + 50.0f * t));
        coefficients[(size_t) t] = reference.lowpassCoefficient;
        inputGains[(size_t) t] = reference.lowpassInputGain;
        increments[(size_t) t] = make4 (3000.0f + t, 1.5f * t, 200.0f, 65535.0f);
        reference.setDepth (make4 (0.01f * t, 30.0f - 0.1f * t, 12.5f, 3.0f));
        depths[(size_t) t] = reference.getDepth();
    }

    std::vector<Float4> runOut (ticks), referenceOut (ticks);
    // 300 ticks run as blocks of 128, 128 and 44, so state must carry across block edges and
    // through a short last block.
    for (int first = 0; first < ticks; first += 128)
    {
        const size_t at = (size_t) first;
        // The first brace group holds the loop's per-tick gain and lowpass values, the second the
        // LFO increment and depth, each offset to the block's first tick.
        run.tickBlock (input.data() + at, runOut.data() + at, std::min (128, ticks - first),
                       { gains.data() + at, coefficients.data() + at, inputGains.data() + at },
                       { increments.data() + at, depths.data() + at });
    }

    for (int t = 0; t < ticks; ++t)
    {
        const size_t at = (size_t) t;
        reference.gain = gains[at];
        reference.lowpassCoefficient = coefficients[at];
        reference.lowpassInputGain = inputGains[at];
        reference.lfo.increment = increments[at];
        // The depths are already clamped, so setting them again gives the same value the run
        // received.
        reference.setDepth (depths[at]);
        referenceOut[at] = reference.tick (input[at]);
    }

    for (int t = 0; t < ticks; ++t)
        ASSERT_EQ (lanesOf (runOut[(size_t) t]), lanesOf (referenceOut[(size_t) t])) << "tick " << t;
    // The LFO phase and lowpass state must also end equal, not only the outputs.
    EXPECT_EQ (lanesOf (run.lfo.phase), lanesOf (reference.lfo.phase));
    EXPECT_EQ (lanesOf (run.lowpassState), lanesOf (reference.lowpassState));
}
