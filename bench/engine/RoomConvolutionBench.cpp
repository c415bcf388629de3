/*
 * Benchmarks RoomConvolution alone through BlockTiming::measure. One second of seeded uniform
 * noise is generated up front, outside timing. Each run loads the longest room's embedded impulse
 * response into a fresh convolution and prepares it. Each timed block then copies its slice of
 * noise into a scratch send and processes it in place, so the input never depends on earlier
 * output.
 */
#include "BlockTiming.h"

#include "engine/ReverbSettingTable.h"
#include "engine/RoomConvolution.h"
#include "resources/EmbeddedResources.h"

#include <memory>
#include <random>

// The room stage alone: the longest room's convolution on a stereo send that never falls
// silent, in host blocks of the given size.
namespace
{
constexpr int longestRoom = 2;
constexpr double secondsPerRun = 1.0;

void roomStage (benchmark::State& state)
{
    const double sampleRate = (double) state.range (0);
    const int blockFrames = (int) state.range (1);
    // Whole blocks only: 44100 / 128 gives 344 blocks at 44.1 kHz, 96000 / 128 gives 750.
    const int numBlocks = (int) (secondsPerRun * sampleRate) / blockFrames;

    // Each block owns 2 * blockFrames consecutive samples, the first half passed as left and the
    // second as right.
    std::vector<float> noise ((size_t) (numBlocks * blockFrames * 2));
    // A fixed seed makes all three runs see the same noise.
    std::mt19937 random (1);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    for (auto& sample : noise)
        sample = uniform (random);
    std::vector<float> send ((size_t) blockFrames * 2);
    std::unique_ptr<RoomConvolution> room;

    BlockTiming::measure (state, sampleRate, blockFrames, numBlocks, [&]
    {
        room = std::make_unique<RoomConvolution>();
        int size = 0;
        room->loadImpulseResponse (findEmbeddedResource (roomImpulseResources[longestRoom], size), (size_t) size);
        room->prepare (sampleRate);

        return [&] (int block)
        {
            const auto first = noise.begin() + (std::ptrdiff_t) block * blockFrames * 2;
            std::copy (first, first + blockFrames * 2, send.begin());
            room->process (send.data(), send.data() + blockFrames, blockFrames);
            benchmark::DoNotOptimize (send.data());
        };
    });
}
} // namespace

// Arguments: sample rate, host block.
BENCHMARK (roomStage)
    ->ArgNames ({ "rate", "block" })
    ->Args ({ 44100, 128 })
    ->Args ({ 44100, 512 })
    ->Args ({ 96000, 128 })
    ->Args ({ 44100, 32 })
    ->Args ({ 44100, 8 })
    ->Args ({ 44100, 1 })
    ->UseManualTime()
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
