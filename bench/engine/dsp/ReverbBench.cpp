#include "engine/dsp/AlgorithmicReverb.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

// Cost of the reverb for each type, in blocks of 256 frames at 44.1 and 96 kHz: settled; with Reverb
// Decay automated (a new decay target every block, as a host's automation curve gives); with
// every setting ramping all the time; and idle (silence in, the tail died away). per_frame is the cost of one stereo frame, x_real_time the
// audio time over the processing time.
namespace
{
constexpr int blockFrames = 256;

enum class Motion
{
    settled,
    decayAutomated,
    everySetting,
    idle
};

std::unique_ptr<AlgorithmicReverb> makeSettledReverb (int type, float rate)
{
    auto reverb = std::make_unique<AlgorithmicReverb> (0.01f, 1.3f, 0.8f, 0.7f, 0.2f);
    reverb->requestReverbType (type);
    reverb->requestDamping (15360.0f);
    reverb->requestPreEqType (3);
    reverb->requestPostEqType (3);
    reverb->setSampleRate (rate);
    reverb->setDecayTarget (2.0f);

    std::vector<float> silence (8192, 0.0f);
    float* channels[2] = { silence.data(), silence.data() };
    reverb->process (channels, 8192);
    return reverb;
}

// Moves every setting a preset writes, so each block ramps from start to end.
void requestNextSettings (AlgorithmicReverb& reverb, bool high)
{
    reverb.requestPreDelay (high ? 20.0f : 5.0f);
    reverb.requestDamping (high ? 15000.0f : 9000.0f);
    reverb.requestSpread (high ? 0.9f : 0.6f);
    reverb.requestModRate (high ? 0.3f : 0.2f);
    reverb.requestModDepth (high ? 0.3f : 0.1f);
    reverb.requestDiffusion (high ? 0.9f : 0.6f);
    reverb.requestErLrMix (high ? 0.8f : 0.6f);
    reverb.requestPreEqFrequency (high ? 900.0f : 700.0f);
    reverb.requestPostEqGain (high ? 3.0f : -3.0f);
    reverb.setDecayTarget (high ? 2.5f : 1.5f);
}

void runBlocks (benchmark::State& state, Motion motion)
{
    const auto rate = (float) state.range (1);
    auto reverb = makeSettledReverb ((int) state.range (0), rate);

    std::vector<float> left (blockFrames), right (blockFrames);
    float* channels[2] = { left.data(), right.data() };
    bool high = false;
    float phase = 0.0f;
    float decay = 2.0f;

    for (auto _ : state)
    {
        // The reverb replaces its input, so a fresh input goes in every block.
        for (int i = 0; i < blockFrames; ++i, phase += 0.05f)
        {
            left[(size_t) i] = motion == Motion::idle ? 0.0f : 0.1f * std::sin (phase);
            right[(size_t) i] = motion == Motion::idle ? 0.0f : 0.1f * std::cos (phase);
        }

        if (motion == Motion::everySetting)
            requestNextSettings (*reverb, high = ! high);

        // A slow sweep between 1 and 3 seconds, a little further every block.
        if (motion == Motion::decayAutomated)
            reverb->setDecayTarget (decay = decay > 3.0f ? 1.0f : decay + 0.001f);

        reverb->process (channels, blockFrames);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }

    const auto frames = (double) state.iterations() * blockFrames;
    state.SetItemsProcessed ((int64_t) frames);
    state.counters["per_frame"] = benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_real_time"] = benchmark::Counter (frames / rate, benchmark::Counter::kIsRate);
}

void BM_ReverbSettled (benchmark::State& state)
{
    runBlocks (state, Motion::settled);
}

void BM_ReverbDecayAutomated (benchmark::State& state)
{
    runBlocks (state, Motion::decayAutomated);
}

void BM_ReverbRamping (benchmark::State& state)
{
    runBlocks (state, Motion::everySetting);
}

// No notes: silence in, after the tail has died away.
void BM_ReverbIdle (benchmark::State& state)
{
    runBlocks (state, Motion::idle);
}
} // namespace

BENCHMARK (BM_ReverbSettled)->ArgNames ({ "type", "rate" })->ArgsProduct ({ { 0, 1, 2 }, { 44100, 96000 } });
BENCHMARK (BM_ReverbDecayAutomated)->ArgNames ({ "type", "rate" })->ArgsProduct ({ { 0, 1, 2 }, { 44100, 96000 } });
BENCHMARK (BM_ReverbRamping)->ArgNames ({ "type", "rate" })->ArgsProduct ({ { 0, 1, 2 }, { 44100, 96000 } });
BENCHMARK (BM_ReverbIdle)->ArgNames ({ "type", "rate" })->ArgsProduct ({ { 0, 1, 2 }, { 44100, 96000 } });
