#include "engine/PlimAudioProcessor.h"
#include "engine/ReverbSettingTable.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
std::vector<char> presetBlock (const std::vector<float>& values)
{
    std::vector<char> block (values.size() * 4);
    std::memcpy (block.data(), values.data(), block.size());
    return block;
}

std::vector<char> storedPreset (int index)
{
    int size = 0;
    const char* data = findEmbeddedResource (reverbPresetResources[(size_t) index], size);
    return std::vector<char> (data, data + size);
}
} // namespace

TEST (Rooms, RoomIndexOutsideTheFiveFallsBackToTheFirst)
{
    PlimAudioProcessor processor;
    const std::pair<int, int> cases[] = { { 4, 4 }, { 2, 2 }, { 5, 0 }, { -1, 0 }, { 0, 0 } };
    for (auto [requested, expected] : cases)
    {
        processor.setRoom (requested);
        EXPECT_EQ (processor.roomIndex.load(), expected) << requested;
    }
}

TEST (Rooms, EveryRoomRunsAndAddsItsSendToTheMix)
{
    for (int room = 0; room < 5; ++room)
    {
        PlimAudioProcessor processor;
        processor.setRoom (room);
        processor.prepareToPlay (44100.0, 512);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
        juce::AudioBuffer<float> buffer (2, 512);
        processor.processBlock (buffer, midi);
        EXPECT_GT (buffer.getMagnitude (0, 512), 0.01f) << room;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
    }
}

TEST (ReverbPresets, IndexOutsideTheSixAppliesTheFirst)
{
    struct Case
    {
        int requested, expectedIndex, expectedType;
    };
    for (const auto& c : { Case { 1, 1, 2 }, Case { 6, 0, 1 }, Case { -1, 0, 1 }, Case { 2, 2, 0 } })
    {
        PlimAudioProcessor processor;
        processor.setReverbPreset (c.requested);
        EXPECT_EQ (processor.reverbPresetIndex.load(), c.expectedIndex) << c.requested;
        EXPECT_EQ (processor.reverb.getRequestedSettings().reverbType, c.expectedType) << c.requested;
    }
}

TEST (ReverbPresets, ShortBlockWithoutTheTrailingWordAppliesAlike)
{
    auto full = storedPreset (3);
    ASSERT_EQ (full.size(), 108u);

    PlimAudioProcessor fromFull, fromShort;
    fromFull.applyReverbPreset (full.data(), 108);
    fromShort.applyReverbPreset (full.data(), 104);

    const auto a = fromFull.reverb.getRequestedSettings();
    const auto b = fromShort.reverb.getRequestedSettings();
    EXPECT_EQ (std::memcmp (&a, &b, sizeof (a)), 0);
}

TEST (ReverbPresets, MissingBlockAppliesTheMinimumOfEveryRow)
{
    PlimAudioProcessor processor;
    processor.applyReverbPreset (nullptr, 0);
    const auto requested = processor.reverb.getRequestedSettings();
    EXPECT_EQ (requested.reverbType, 0);
    EXPECT_EQ (requested.preEqType, 0);
    EXPECT_EQ (requested.postEqType, 0);
    EXPECT_EQ (requested.eq[AlgorithmicReverb::preEqFrequency], 20.0f);
    EXPECT_FLOAT_EQ (requested.eq[AlgorithmicReverb::preEqQ], 0.1f);
    EXPECT_EQ (requested.eq[AlgorithmicReverb::postEqGain], -16.0f);
}

TEST (ReverbPresets, TypesRoundTiesToEvenAndReverbTypeTruncates)
{
    std::vector<float> values (26, 0.0f);
    values[ReverbSettingTable::preEqType] = 0.625f;   // 2.5 -> 2
    values[ReverbSettingTable::postEqType] = 0.875f;  // 3.5 -> 4
    values[ReverbSettingTable::reverbType] = 0.49f;   // 0.98 -> 0
    const auto block = presetBlock (values);

    PlimAudioProcessor processor;
    processor.applyReverbPreset (block.data(), (int) block.size());
    const auto requested = processor.reverb.getRequestedSettings();
    EXPECT_EQ (requested.preEqType, 2);
    EXPECT_EQ (requested.postEqType, 4);
    EXPECT_EQ (requested.reverbType, 0);
}

TEST (ReverbPresets, PresetLeavesTheDecayToTheHostParameter)
{
    PlimAudioProcessor processor;
    const float decayBefore = processor.reverb.getSmoothers().decay.target;
    processor.setReverbPreset (5);
    EXPECT_EQ (processor.reverb.getSmoothers().decay.target, decayBefore);
    EXPECT_EQ (decayBefore, 2.0f);
}

TEST (ReverbStage, LevelChangeRampsOverTheNextBlockAndDecayFollowsItsParameter)
{
    PlimAudioProcessor processor;
    processor.prepareToPlay (44100.0, 128);
    EXPECT_EQ (processor.reverbReturn.target, 0.5f);

    processor.getParameters()[ParameterTable::reverbLevel]->setValue (0.5f);
    processor.getParameters()[ParameterTable::reverbDecay]->setValue (0.5f);
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    EXPECT_FALSE (processor.reverbReturn.isRamping());
    EXPECT_NEAR (processor.reverbReturn.current, 1.0f, 1.0e-6f);
    EXPECT_EQ (processor.reverb.getSmoothers().decay.target, 0.2f + 4.8f * 0.5f);

    processor.getParameters()[ParameterTable::reverbLevel]->setValue (0.1f);
    juce::AudioBuffer<float> empty (2, 0);
    processor.processBlock (empty, midi);
    EXPECT_EQ (processor.reverbReturn.next(), 0.2f);
}

TEST (MasterStage, ToneAndCompressionParametersReachTheMasterSection)
{
    PlimAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (processor.masterSection.getSampleRate(), 48000.0f);
    EXPECT_EQ (processor.reverb.getSampleRate(), 48000.0f);

    const std::pair<int, float> values[] = { { ParameterTable::bass, 0.2f }, { ParameterTable::mid, 0.6f },
                                             { ParameterTable::treble, 0.9f }, { ParameterTable::compression, 0.8f } };
    for (auto [index, value] : values)
        processor.getParameters()[index]->setValue (value);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    EXPECT_EQ (processor.masterSection.bassWeight.target, 0.4f);
    EXPECT_EQ (processor.masterSection.midWeight.target, 1.2f);
    EXPECT_EQ (processor.masterSection.trebleWeight.target, 1.8f);
    EXPECT_EQ (processor.masterSection.compressionAmount.target, 0.4f);
}
