#include "engine/PlimAudioProcessor.h"

#include <benchmark/benchmark.h>

// The whole chain per host block: sampler, room convolution, reverb, master section, meters.
// Notes keep eight voices sounding; reported as ns per stereo frame.
static void processBlockCost (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    juce::ScopedJuceInitialiser_GUI juce;
    PlimAudioProcessor processor;
    processor.prepareToPlay (44100.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int block = 0;
    for (auto _ : state)
    {
        midi.clear();
        if (block++ % 8 == 0)
            for (int pad = 0; pad < 8; ++pad)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60 + pad, (juce::uint8) 100), pad * 7);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.counters["per_frame"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (processBlockCost)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
