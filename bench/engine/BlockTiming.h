#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

// Times a fixed sequence of blocks, run identically three times from a fresh start, and
// reports the cost as audio time over processing time ("x_real_time", from the fastest run)
// and the slowest block ("worst_block_us", and "worst_block_pct" of the block's own duration):
// for each block the fastest of its three runs, so a block the machine happened to interrupt
// once does not count, then the slowest of those.
class BlockTiming
{
public:
    static constexpr int identicalRuns = 3;

    // makeRun starts a fresh run and returns the function that processes its block number b.
    using BlockFunction = std::function<void (int block)>;

    static void measure (benchmark::State& state, double sampleRate, int blockFrames, int numBlocks,
                         const std::function<BlockFunction()>& makeRun)
    {
        std::vector<double> fastestPerBlock ((size_t) numBlocks, 1.0e30);
        double fastestRun = 1.0e30;

        for (auto _ : state)
        {
            for (int run = 0; run < identicalRuns; ++run)
            {
                const auto processBlock = makeRun();
                double runSeconds = 0.0;
                for (int b = 0; b < numBlocks; ++b)
                {
                    const auto start = std::chrono::steady_clock::now();
                    processBlock (b);
                    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
                    fastestPerBlock[(size_t) b] = std::min (fastestPerBlock[(size_t) b], elapsed.count());
                    runSeconds += elapsed.count();
                }
                fastestRun = std::min (fastestRun, runSeconds);
                state.SetIterationTime (runSeconds);
            }
        }

        const double blockSeconds = blockFrames / sampleRate;
        const double worstBlock = *std::max_element (fastestPerBlock.begin(), fastestPerBlock.end());
        const double framesPerRun = (double) blockFrames * numBlocks;
        state.counters["x_real_time"] = framesPerRun / sampleRate / fastestRun;
        state.counters["ns_per_frame"] = fastestRun * 1.0e9 / framesPerRun;
        state.counters["worst_block_us"] = worstBlock * 1.0e6;
        state.counters["worst_block_pct"] = 100.0 * worstBlock / blockSeconds;
    }
};
