/*
 * Checks what PlimAudioProcessor tells a host before any audio runs: its fixed name and MIDI
 * flags, its single program, the bus layouts it accepts and the parameters it publishes. Each test
 * builds a fresh processor and calls only query or program methods, so none of them needs
 * prepareToPlay.
 */
#include "engine/PlimAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Builds a layout with one output bus, and adds one input bus only when an input set is passed;
// the default empty AudioChannelSet reports itself disabled, so it adds no input.
juce::AudioProcessor::BusesLayout layoutWithOutput (const juce::AudioChannelSet& output,
                                                    const juce::AudioChannelSet& input = {})
{
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (output);
    if (! input.isDisabled())
        layout.inputBuses.add (input);
    return layout;
}
} // namespace

TEST (PlimAudioProcessor, AnswersTheHostsFixedQuestions)
{
    PlimAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Plim");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getBusCount (true), 0);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
}

TEST (PlimAudioProcessor, OneProgramWhoseNameNeverChanges)
{
    PlimAudioProcessor processor;
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // Selecting another program and renaming the only one are both ignored. The current program
    // stays 0, and every index, including out-of-range ones such as -1 and 100, answers Default.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    for (int index : { 0, 1, -1, 100 })
        EXPECT_EQ (processor.getProgramName (index), "Default") << index;
}

TEST (PlimAudioProcessor, AcceptsExactlyAStereoMainOutput)
{
    PlimAudioProcessor processor;
    EXPECT_TRUE (processor.isBusesLayoutSupported (layoutWithOutput (juce::AudioChannelSet::stereo())));
    // A mono input beside a stereo output does not make the layout refused; a mono or 5.1 output
    // does.
    EXPECT_TRUE (processor.isBusesLayoutSupported (
        layoutWithOutput (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono())));
    EXPECT_FALSE (processor.isBusesLayoutSupported (layoutWithOutput (juce::AudioChannelSet::mono())));
    EXPECT_FALSE (processor.isBusesLayoutSupported (layoutWithOutput (juce::AudioChannelSet::create5point1())));
}

TEST (PlimAudioProcessor, PublishesTheParameterTableToTheHost)
{
    PlimAudioProcessor processor;
    const auto& hostParameters = processor.getParameters();
    ASSERT_EQ (hostParameters.size(), 79);

    for (int i = 0; i < hostParameters.size(); ++i)
    {
        // Every one of the 79 host parameters must be an AudioParameterFloat, so the cast may not
        // fail for any index.
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (hostParameters[i]);
        ASSERT_NE (parameter, nullptr);
        const auto& spec = parameterSpecs[(size_t) i];
        EXPECT_EQ (parameter->getParameterIndex(), i);
        EXPECT_EQ (parameter->getParameterID(), juce::String (ParameterTable::identifierFor (spec)));
        EXPECT_EQ (parameter->getName (100), juce::String (spec.name));
        // AudioParameterFloat keeps its getValue and getDefaultValue overrides private, so they
        // are called through the base-class pointer, as a host calls them.
        auto* asHostSeesIt = static_cast<juce::AudioProcessorParameter*> (parameter);
        EXPECT_EQ (asHostSeesIt->getDefaultValue(), spec.defaultAsFloat());
        EXPECT_EQ (asHostSeesIt->getValue(), spec.defaultAsFloat());
        // The range is a plain 0..1 with no step and no skew, matching the table's unit rows, and
        // the label is empty even though the table's unit is %.
        EXPECT_EQ (parameter->range.start, 0.0f);
        EXPECT_EQ (parameter->range.end, 1.0f);
        EXPECT_EQ (parameter->range.interval, 0.0f);
        EXPECT_EQ (parameter->range.skew, 1.0f);
        EXPECT_TRUE (parameter->getLabel().isEmpty());
    }
}
