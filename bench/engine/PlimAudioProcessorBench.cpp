/*
 * Benchmarks the whole PlimAudioProcessor fed host-sized blocks through BlockTiming::measure. For
 * each of the three identical runs, the setup lambda builds and prepares a new processor and puts
 * it in the chosen load. Only the blocks of one second are then timed. In the worst case every
 * pad's room and reverb send and the reverb level are raised, the longest room is picked, and each
 * block gets the notes whose frames fall on a multiple of 32. In the idle case one block of notes
 * is struck and left to ring out for 20 s before silent blocks are timed. The buffer, MIDI buffer
 * and strike count are shared by both lambdas.
 */
#include "BlockTiming.h"

#include "engine/ParameterTable.h"
#include "engine/PlimAudioProcessor.h"

#include <memory>

// The whole plug-in as a host drives it, block by block, from a fresh instance.
namespace
{
constexpr int longestRoom = 2;
constexpr double secondsPerRun = 1.0;
// Length of silence processed after the single block of strikes, so the idle case times blocks
// with no tail left.
constexpr double ringOutSeconds = 20.0;

enum class Load
{
    worstCase, // 32 voices sounding, every send and the reverb return at full, the longest room
    idle       // no notes, every tail rung out
};

struct HostBlocks
{
    double sampleRate;
    int preparedFrames;
    int sentFrames;
};

void setParameter (PlimAudioProcessor& processor, int index, float value)
{
    processor.getParameters()[index]->setValue (value);
}

void loadWorstCase (PlimAudioProcessor& processor)
{
    setParameter (processor, ParameterTable::reverbLevel, 1.0f);
    for (int pad = 0; pad < ParameterTable::numPads; ++pad)
    {
        setParameter (processor, ParameterTable::padParameterIndex (pad, ParameterTable::padRoom), 1.0f);
        setParameter (processor, ParameterTable::padParameterIndex (pad, ParameterTable::padReverb), 1.0f);
    }
    processor.setRoom (longestRoom);
}

// Strikes enough notes, across all pads and velocities, that every voice keeps sounding.
void addStrikes (juce::MidiBuffer& midi, int firstFrame, int numFrames, int& strikeCount)
{
    // Strikes fall on absolute frame numbers divisible by 32 and are placed at frame - firstFrame
    // in the block: with 128-frame blocks each block gets 4 (offsets 0, 32, 64, 96), while with
    // 8-frame blocks only every fourth block gets one, at offset 0.
    constexpr int framesBetweenStrikes = 32;
    for (int frame = firstFrame; frame < firstFrame + numFrames; ++frame)
        if (frame % framesBetweenStrikes == 0)
        {
            // Notes cycle through 60 to 71 and velocities step by 37 modulo 88 within 40 to 127;
            // strike 1, for example, is note 61 at velocity 77.
            const int note = 60 + strikeCount % 12;
            const auto velocity = (juce::uint8) (40 + (strikeCount * 37) % 88);
            midi.addEvent (juce::MidiMessage::noteOn (1, note, velocity), frame - firstFrame);
            ++strikeCount;
        }
}

void ringOut (PlimAudioProcessor& processor, juce::AudioBuffer<float>& buffer, double sampleRate)
{
    juce::MidiBuffer midi;
    int strikes = 0;
    addStrikes (midi, 0, buffer.getNumSamples(), strikes);
    processor.processBlock (buffer, midi);
    midi.clear();
    // Whole blocks only, so the ring-out may fall slightly short: at 44100 Hz with 128 frames,
    // 882000 / 128 gives 6890 blocks, about 19.99 s.
    const int blocks = (int) (ringOutSeconds * sampleRate) / buffer.getNumSamples();
    for (int b = 0; b < blocks; ++b)
        processor.processBlock (buffer, midi);
}

void processHostBlocks (benchmark::State& state, Load load, HostBlocks host)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // Whole blocks per second of audio: 44100 blocks at 44100 Hz with 1-frame blocks, 750 at 96000
    // Hz with 128.
    const int numBlocks = (int) (secondsPerRun * host.sampleRate) / host.sentFrames;
    std::unique_ptr<PlimAudioProcessor> processor;
    juce::AudioBuffer<float> buffer (2, host.sentFrames);
    juce::MidiBuffer midi;
    int strikes = 0;

    // The setup lambda runs before each run's timed blocks, so construction, prepareToPlay,
    // parameter setting and ring-out never count towards the block times.
    BlockTiming::measure (state, host.sampleRate, host.sentFrames, numBlocks, [&]
    {
        processor = std::make_unique<PlimAudioProcessor>();
        processor->prepareToPlay (host.sampleRate, host.preparedFrames);
        if (load == Load::worstCase)
            loadWorstCase (*processor);
        else
            ringOut (*processor, buffer, host.sampleRate);
        // Restarting the count gives all three runs the same notes and velocities, which the
        // fastest-of-three comparison per block needs.
        strikes = 0;

        return [&] (int block)
        {
            midi.clear();
            if (load == Load::worstCase)
                addStrikes (midi, block * host.sentFrames, host.sentFrames, strikes);
            processor->processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        };
    });
}

void worstCase (benchmark::State& state)
{
    // Range values arrive in the order of the ArgNames below: rate, prepared frames, sent frames.
    processHostBlocks (state, Load::worstCase, { (double) state.range (0), (int) state.range (1), (int) state.range (2) });
}

void idle (benchmark::State& state)
{
    processHostBlocks (state, Load::idle, { (double) state.range (0), (int) state.range (1), (int) state.range (2) });
}
} // namespace

// Arguments: sample rate, the maximum block the host prepared, the block it then sends.
BENCHMARK (worstCase)
    ->ArgNames ({ "rate", "prepared", "sent" })
    ->Args ({ 44100, 128, 128 })
    ->Args ({ 44100, 512, 512 })
    ->Args ({ 96000, 128, 128 })
    ->Args ({ 96000, 512, 512 })
    ->Args ({ 44100, 1024, 128 })
    ->Args ({ 44100, 16384, 128 })
    ->Args ({ 44100, 16384, 32 })
    ->Args ({ 44100, 512, 32 })
    ->Args ({ 44100, 512, 8 })
    ->Args ({ 44100, 512, 1 })
    ->UseManualTime()
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);

BENCHMARK (idle)
    ->ArgNames ({ "rate", "prepared", "sent" })
    ->Args ({ 44100, 128, 128 })
    ->UseManualTime()
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
