/*
 * Loads the built VST3 bundle at PLIM_VST3_BUNDLE through JUCE's VST3PluginFormat and exercises it
 * as a host would. The tests cover its description and buses, its parameters against
 * parameterSpecs, processing at several rates and block sizes, note starts within a block, state
 * round trips, and NaN written into parameters. loadPlim is the only way an instance is made. The
 * HostedPlim fixture calls it in SetUp, while the HostedPlimProcessing tests call it once per rate
 * or case to get fresh instances. Every test that processes audio calls prepareToPlay before
 * processBlock and checks the output with allFinite.
 */
#include "engine/ParameterTable.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <algorithm>
#include <limits>
#include <memory>

namespace
{
// Returns nullptr when the bundle yields no descriptions; otherwise it instantiates the first
// description at the given rate and block size. A reported error string is only a non-fatal
// failure, so callers still check the result for null.
std::unique_ptr<juce::AudioPluginInstance> loadPlim (double sampleRate = 44100.0, int blockSize = 512)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, PLIM_VST3_BUNDLE);
    if (descriptions.isEmpty())
        return nullptr;

    juce::String error;
    auto instance = format.createInstanceFromDescription (*descriptions[0], sampleRate, blockSize, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

class HostedPlim : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin = loadPlim();
        // A fatal assertion in SetUp keeps the test body from running with a null plugin.
        ASSERT_NE (plugin, nullptr) << "could not load " << PLIM_VST3_BUNDLE;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    // Returns false at the first NaN or infinity on any channel; an empty buffer counts as finite.
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}

} // namespace

TEST_F (HostedPlim, DescribesItselfAsTheInstrument)
{
    const auto description = plugin->getPluginDescription();
    EXPECT_EQ (description.name, "Plim");
    EXPECT_EQ (description.manufacturerName, "Mossvalen");
    EXPECT_EQ (description.version, "1.0.2");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    // No input buses and exactly one stereo output bus, as an instrument that only generates audio
    // has.
    EXPECT_EQ (plugin->getBusCount (true), 0);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (plugin->hasEditor());
}

TEST_F (HostedPlim, PresentsSeventyNineParametersAndTheWrappersBypass)
{
    const auto& parameters = plugin->getParameters();
    // 80 entries: the 79 from parameterSpecs, each found at its spec.index, plus the wrapper's
    // bypass parameter at index 79.
    ASSERT_EQ (parameters.size(), 80);

    for (const auto& spec : parameterSpecs)
    {
        auto* parameter = parameters[spec.index];
        EXPECT_EQ (parameter->getName (100), juce::String (spec.name));
        // Both the declared default and the current value must equal the spec default, so a fresh
        // instance starts at its defaults.
        EXPECT_NEAR (parameter->getDefaultValue(), spec.defaultAsFloat(), 1.0e-6f) << spec.name;
        EXPECT_NEAR (parameter->getValue(), spec.defaultAsFloat(), 1.0e-6f) << spec.name;
    }

    EXPECT_EQ (parameters[79]->getName (100), "Bypass");
}

TEST (HostedPlimProcessing, ProcessesBlocksOfEverySizeAtCommonRates)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        // The instance is created and prepared for 4096, the largest block tried, and is then fed
        // every smaller size.
        auto plugin = loadPlim (rate, 4096);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (rate, 4096);

        for (int blockSize : { 1, 64, 480, 4096 })
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            // The same MidiBuffer is passed on each repeat, so the note-on at sample 0 is sent
            // again every time, and the audio buffer is reused without clearing.
            for (int repeat = 0; repeat < 4; ++repeat)
            {
                plugin->processBlock (buffer, midi);
                EXPECT_TRUE (allFinite (buffer)) << "rate " << rate << ", block " << blockSize;
            }
        }
        plugin->releaseResources();
    }
}

TEST_F (HostedPlim, NoteOnSoundsFromItsSampleOffset)
{
    plugin->prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (10, 62, (juce::uint8) 127), 200);
    plugin->processBlock (buffer, midi);

    // The event sits at sample 200 of a 512-sample block. Samples 0 to 199 must be silent and the
    // 312 samples from 200 on must sound, which shows the note starts at its offset rather than at
    // the block start.
    EXPECT_LT (buffer.getMagnitude (0, 200), 1.0e-6f);
    EXPECT_GT (buffer.getMagnitude (200, 312), 0.01f);
    EXPECT_TRUE (allFinite (buffer));
}

TEST_F (HostedPlim, StateSurvivesASaveAndRestoreIntoAnotherInstance)
{
    plugin->prepareToPlay (44100.0, 256);
    // The third change is index 32.
    const std::pair<int, float> changes[] = { { 6, 0.3f }, { 2, 0.8f }, { 7 + 6 * 4 + 1, 0.25f } };
    for (auto [index, value] : changes)
        plugin->getParameters()[index]->setValue (value);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // A block is processed before saving, so the state comes from an instance that has run, not
    // just one whose parameters were set.
    plugin->processBlock (buffer, midi);

    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);

    auto second = loadPlim();
    ASSERT_NE (second, nullptr);
    // The second instance is never prepared; restoring state alone must set its parameters.
    second->setStateInformation (saved.getData(), (int) saved.getSize());
    for (auto [index, value] : changes)
        EXPECT_NEAR (second->getParameters()[index]->getValue(), value, 1.0e-6f) << index;

    juce::MemoryBlock resaved;
    second->getStateInformation (resaved);
    // Saving the restored state must reproduce the first blob byte for byte.
    EXPECT_EQ (resaved, saved);
}

// The picks among a pad's samples are random, so two hosted instances never play the same
// samples: a value that silences the output shows whether the NaN replaced it.
TEST (HostedPlimProcessing, ANaNWrittenIntoAParameterChangesNothingAudible)
{
    struct Case
    {
        int parameter;
        float valueBefore;
        bool silent;
    };
    // Silent cases set Master Volume or a note gain to 0, and they must stay under 1e-6 after the
    // NaN. Audible cases must exceed 0.01, so a NaN that muted the output would fail.
    const Case cases[] = {
        { 6, 0.0f, true },              // "Master Volume"
        { 7 + 1, 0.0f, true },          // "Note C Gain"
        { 6, 0.5f, false },
        { 0, 0.8f, false },             // "Reverb Level"
        { 1, 0.1f, false },             // "Reverb Decay"
        { 2, 1.0f, false },             // "Bass"
        { 5, 1.0f, false },             // "Compression"
        { 7 + 5, 0.9f, false },         // "Note C Pitch"
    };

    for (const auto& c : cases)
    {
        auto plugin = loadPlim (44100.0, 256);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (44100.0, 256);
        auto* parameter = plugin->getParameters()[c.parameter];
        parameter->setValue (c.valueBefore);

        float loudest = 0.0f;
        for (int block = 0; block < 16; ++block)
        {
            // NaN goes in after two blocks, so the instance has already played with valueBefore;
            // the remaining 14 blocks each get a fresh note-on at sample 0.
            if (block == 2)
                parameter->setValue (std::numeric_limits<float>::quiet_NaN());
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            plugin->processBlock (buffer, midi);
            // The assertion is fatal, so a case stops at its first non-finite block before any
            // magnitude is taken from it.
            ASSERT_TRUE (allFinite (buffer)) << c.parameter << ", block " << block;
            if (block >= 2)
                loudest = std::max (loudest, buffer.getMagnitude (0, 256));
        }
        if (c.silent)
            EXPECT_LT (loudest, 1.0e-6f) << c.parameter;
        else
            EXPECT_GT (loudest, 0.01f) << c.parameter;
        plugin->releaseResources();
    }
}
