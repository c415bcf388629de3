#include "engine/dsp/PelkProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>
#include <xmmintrin.h>

// Cost of the master section per stereo frame, as a host running 128-frame blocks drives it,
// with denormals flushed as in the processor's block. Besides nanoseconds per frame each case
// reports x_real_time: seconds of audio per second spent processing it.
namespace
{
constexpr int blockFrames = 128;
constexpr int drumPeriod = 5000;
constexpr int cycleFrames = 80000; // a whole number of both blocks and drum periods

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

// A decaying 180 Hz tone retriggered every drum period: loud enough to work the compressors.
std::vector<float> drumLike (float rate)
{
    std::vector<float> signal ((size_t) cycleFrames);
    for (int frame = 0; frame < cycleFrames; ++frame)
    {
        const int t = frame % drumPeriod;
        signal[(size_t) frame] = 0.9f * std::exp (-(float) t / 800.0f) * (float) std::sin (2.0 * 3.141592653589793 * 180.0 * t / rate);
    }
    return signal;
}

// Strikes every 32 frames, each a decaying tone of its own pitch, summed: the dense, loud
// material of the plug-in's worst case, which keeps every compressor working.
std::vector<float> denseStrikes (float rate)
{
    constexpr int strikePeriod = 32;
    constexpr int strikeLength = 4000;
    std::vector<float> signal ((size_t) cycleFrames, 0.0f);
    for (int strike = 0; strike * strikePeriod < cycleFrames; ++strike)
    {
        const double hz = 60.0 + 97.0 * (strike % 41);
        for (int t = 0; t < strikeLength; ++t)
        {
            const int frame = (strike * strikePeriod + t) % cycleFrames;
            signal[(size_t) frame] += 0.1f * std::exp (-(float) t / 600.0f) * (float) std::sin (2.0 * 3.141592653589793 * hz * t / rate);
        }
    }
    return signal;
}

// Runs the section as the processor does: the compression target and the band update before
// every block.
void processBlock (PelkProcessor& section, const float* input, std::vector<float>& left, std::vector<float>& right)
{
    section.compressionAmount.setTarget (0.125f);
    section.updateBands();
    section.process (input, input, left.data(), right.data(), blockFrames);
}

// Drums, then long enough a silence for every detector to release completely.
void ringOut (PelkProcessor& section, const std::vector<float>& drums, float rate, std::vector<float>& left, std::vector<float>& right)
{
    const std::vector<float> silence ((size_t) blockFrames, 0.0f);
    for (int start = 0; start < cycleFrames; start += blockFrames)
        processBlock (section, drums.data() + start, left, right);
    for (int frame = 0; frame < (int) rate * 20; frame += blockFrames)
        processBlock (section, silence.data(), left, right);
}

void reportRates (benchmark::State& state, float rate)
{
    const auto frames = (double) state.iterations() * blockFrames;
    state.SetItemsProcessed ((int64_t) frames);
    state.counters["per_frame"] = benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_real_time"] = benchmark::Counter (frames / rate, benchmark::Counter::kIsRate);
}

// Arguments: sample rate, band set (0 = set B, the one in use; 1 = set A with look-ahead),
// input (0 = drums, 1 = silence after the drums have rung out, 2 = dense strikes).
void BM_MasterSection (benchmark::State& state)
{
    _mm_setcsr (_mm_getcsr() | 0x8040); // flush-to-zero and denormals-are-zero

    const float rate = (float) state.range (0);
    const bool silent = state.range (2) == 1;
    auto section = makeSection (rate, (float) state.range (1));
    const auto drums = drumLike (rate);
    const std::vector<float> input = silent ? std::vector<float> ((size_t) cycleFrames, 0.0f)
                                            : (state.range (2) == 2 ? denseStrikes (rate) : drums);
    std::vector<float> left ((size_t) blockFrames), right ((size_t) blockFrames);

    if (silent)
        ringOut (*section, drums, rate, left, right);

    int start = 0;
    for (auto _ : state)
    {
        processBlock (*section, input.data() + start, left, right);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        start = (start + blockFrames) % cycleFrames;
    }

    reportRates (state, rate);
}
} // namespace

BENCHMARK (BM_MasterSection)
    ->ArgNames ({ "rate", "setA", "input" })
    ->Args ({ 44100, 0, 0 })
    ->Args ({ 44100, 1, 0 })
    ->Args ({ 192000, 0, 0 })
    ->Args ({ 44100, 0, 1 })
    ->Args ({ 44100, 1, 1 })
    ->Args ({ 44100, 0, 2 })
    ->Args ({ 96000, 0, 2 });
