#include "engine/dsp/PelkProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>
#include <xmmintrin.h>

// Cost of the master section per stereo frame, run in place on 256-frame blocks as the
// processor runs it, with denormals flushed as in the processor's block.
namespace
{
constexpr int blockFrames = 256;

std::unique_ptr<PelkProcessor> makeSection (float rate, float bandSet)
{
    auto section = std::make_unique<PelkProcessor> (44100.0f);
    section->setDrive (0.35f);
    section->outputGain.setTarget (1.0f);
    section->bassWeight.setTarget (1.0f);
    section->midWeight.setTarget (1.0f);
    section->trebleWeight.setTarget (1.0f);
    section->setBandSet (bandSet);
    section->setCompressionMode (1.0f);
    section->setSampleRate (rate);
    section->compressionAmount.setTarget (0.125f);
    section->resetSmoothers();
    section->updateBands();
    return section;
}

// A decaying 180 Hz tone retriggered every 5000 frames: loud enough to work the compressors.
void fillDrumLike (std::vector<float>& channel, int& frame, float rate)
{
    for (auto& x : channel)
    {
        const int t = frame++ % 5000;
        x = 0.9f * std::exp (-(float) t / 800.0f) * (float) std::sin (2.0 * 3.141592653589793 * 180.0 * t / rate);
    }
}

void BM_MasterSection (benchmark::State& state)
{
    _mm_setcsr (_mm_getcsr() | 0x8040); // flush-to-zero and denormals-are-zero

    const float rate = (float) state.range (0);
    auto section = makeSection (rate, (float) state.range (1));
    std::vector<float> left ((size_t) blockFrames), right ((size_t) blockFrames);
    int frame = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        fillDrumLike (left, frame, rate);
        right = left;
        state.ResumeTiming();

        section->compressionAmount.setTarget (0.125f);
        section->updateBands();
        section->process (left.data(), right.data(), left.data(), right.data(), blockFrames);
        benchmark::DoNotOptimize (left.data());
    }

    state.SetItemsProcessed (state.iterations() * blockFrames);
    state.counters["seconds_per_frame"] = benchmark::Counter ((double) (state.iterations() * blockFrames),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

// Arguments: sample rate, band set (0 = set B, the one in use; 1 = set A with look-ahead).
BENCHMARK (BM_MasterSection)->ArgNames ({ "rate", "setA" })->Args ({ 44100, 0 })->Args ({ 44100, 1 })->Args ({ 192000, 0 });
