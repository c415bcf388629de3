/*
 * Gives fresh processors host call sequences out of the usual order, then four blocks each with a
 * note-on at sample 0, and requires every output sample to be finite. Each case's before function
 * is run on its own processor. A second test passes a one-channel buffer and expects all of it to
 * come back as zero.
 */
#include "engine/PlimAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
bool playsFinite (PlimAudioProcessor& processor, int numSamples)
{
    juce::MidiBuffer midi;
    // Every block gets a new note, so each of the four blocks has a voice to render.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
    juce::AudioBuffer<float> buffer (2, numSamples);
    processor.processBlock (buffer, midi);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}
} // namespace

// Hosts do not always call in the documented order; none of these may crash or make noise.
TEST (HostCallOrder, UnusualSequencesStayFinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::function<void (PlimAudioProcessor&)> before;
        int blockSize;
    };
    const Case cases[] = {
        { "block before prepare", [] (PlimAudioProcessor&) {}, 256 },
        { "block larger than prepared", [] (PlimAudioProcessor& p) { p.prepareToPlay (48000.0, 64); }, 4096 },
        { "block after release", [] (PlimAudioProcessor& p) { p.prepareToPlay (44100.0, 512); p.releaseResources(); }, 512 },
        { "prepare with zero block size", [] (PlimAudioProcessor& p) { p.prepareToPlay (44100.0, 0); }, 300 },
        { "prepare with odd rates", [nan] (PlimAudioProcessor& p) { p.prepareToPlay (0.0, 512); p.prepareToPlay (nan, 512); }, 512 },
        { "prepare twice at a new rate", [] (PlimAudioProcessor& p) { p.prepareToPlay (44100.0, 512); p.prepareToPlay (192000.0, 128); }, 128 },
        { "state restored mid-session", [] (PlimAudioProcessor& p)
          {
              p.prepareToPlay (44100.0, 512);
              juce::MemoryBlock state;
              p.getStateInformation (state);
              p.setStateInformation (state.getData(), (int) state.getSize());
          }, 512 },
    };

    for (const auto& c : cases)
    {
        PlimAudioProcessor processor;
        c.before (processor);
        for (int block = 0; block < 4; ++block)
            ASSERT_TRUE (playsFinite (processor, c.blockSize)) << c.name;
    }
}

TEST (HostCallOrder, MonoBufferFromAMisbehavingHostIsSilenced)
{
    PlimAudioProcessor processor;
    processor.prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> mono (1, 256);
    // A gain of 0 clears the buffer, and the single 0.5 sample shows whether the processor leaves
    // input it does not render over.
    mono.applyGain (0.0f);
    mono.setSample (0, 10, 0.5f);
    juce::MidiBuffer midi;
    processor.processBlock (mono, midi);
    // A magnitude of 0 means every sample, the 0.5 included, was zeroed.
    EXPECT_EQ (mono.getMagnitude (0, 256), 0.0f);
}
