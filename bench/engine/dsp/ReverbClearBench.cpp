#include "engine/dsp/AlgorithmicReverb.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// What clearing the reverb costs the audio thread at 192 kHz: the whole clear at once, and one
// 128-frame block of a requested clear. x_real_time is a 128-frame block's duration over that
// cost (100 means the clear takes 1 % of the block).
namespace
{
constexpr float rate = 192000.0f;
constexpr int blockFrames = 128;
constexpr double blockSeconds = blockFrames / (double) rate;

std::unique_ptr<AlgorithmicReverb> makePreparedReverb()
{
    auto reverb = std::make_unique<AlgorithmicReverb> (0.01f, 1.3f, 0.8f, 0.7f, 0.2f);
    reverb->setSampleRate (rate);
    return reverb;
}

void reportRealTime (benchmark::State& state)
{
    state.counters["x_real_time"] = benchmark::Counter ((double) state.iterations() * blockSeconds, benchmark::Counter::kIsRate);
}

void BM_ReverbClearAtOnce (benchmark::State& state)
{
    auto reverb = makePreparedReverb();
    for (auto _ : state)
    {
        reverb->clear();
        benchmark::ClobberMemory();
    }
    reportRealTime (state);
}

void BM_ReverbRequestedClearBlock (benchmark::State& state)
{
    auto reverb = makePreparedReverb();
    std::vector<float> left (blockFrames, 0.1f), right (blockFrames, 0.1f);
    float* channels[2] = { left.data(), right.data() };

    for (auto _ : state)
    {
        // Every timed block is one of a clear: a new one is asked for once the last has ended.
        if (! reverb->isClearing())
        {
            state.PauseTiming();
            reverb->requestClear();
            state.ResumeTiming();
        }

        reverb->process (channels, blockFrames);
        benchmark::DoNotOptimize (left.data());
    }
    reportRealTime (state);
}
} // namespace

BENCHMARK (BM_ReverbClearAtOnce);
BENCHMARK (BM_ReverbRequestedClearBlock);
