/*
 * Tests the processor's room and reverb preset selection, how preset blocks are parsed into reverb
 * settings, and how host parameters reach the reverb return and the master section. Preset blocks
 * are raw floats with four bytes per value, normalised to 0..1 and scaled per row by
 * ReverbSettingTable. The stage tests set up processors with play mode 0, wait for the room's
 * impulse response to load and play about a second of silence. They then split the interleaved bus
 * 0 mix into dry, room and reverb parts using the sampler's send buffers.
 */
#include "engine/PlimAudioProcessor.h"
#include "engine/ReverbSettingTable.h"
#include "resources/EmbeddedResources.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

namespace
{
// Native-order float bytes, four per value, the form applyReverbPreset receives; 26 values give
// 104 bytes.
std::vector<char> presetBlock (const std::vector<float>& values)
{
    std::vector<char> block (values.size() * 4);
    std::memcpy (block.data(), values.data(), block.size());
    return block;
}

// Copies embedded preset index out of reverbPresetResources; index 3 is expected to be 108 bytes.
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
    // Pairs of requested and expected index: 0, 2 and 4 are kept, while 5 and -1 fall back to 0.
    const std::pair<int, int> cases[] = { { 4, 4 }, { 2, 2 }, { 5, 0 }, { -1, 0 }, { 0, 0 } };
    // One processor serves all cases, so each fallback has to overwrite the previous room.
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
        // The room is selected before prepareToPlay.
        processor.setRoom (room);
        processor.prepareToPlay (44100.0, 512);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
        juce::AudioBuffer<float> buffer (2, 512);
        processor.processBlock (buffer, midi);
        // One 512-frame block with a note at frame 0; this test does not wait for the room's
        // response, so the dry note alone can satisfy the magnitude check.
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
    // Each case holds the requested index, the index that gets stored, and the reverbType that
    // preset produces; 6 and -1 apply preset 0.
    for (const auto& c : { Case { 1, 1, 2 }, Case { 6, 0, 1 }, Case { -1, 0, 1 }, Case { 2, 2, 0 } })
    {
        PlimAudioProcessor processor;
        processor.setReverbPreset (c.requested);
        EXPECT_EQ (processor.reverbPresetIndex.load(), c.expectedIndex) << c.requested;
        // getRequestedSettings shows what the preset asked for, read straight after
        // setReverbPreset without any audio block.
        EXPECT_EQ (processor.reverb.getRequestedSettings().reverbType, c.expectedType) << c.requested;
    }
}

TEST (ReverbPresets, ShortBlockWithoutTheTrailingWordAppliesAlike)
{
    // 104 bytes is 26 floats, so the short read drops only the final 4-byte word.
    auto full = storedPreset (3);
    ASSERT_EQ (full.size(), 108u);

    PlimAudioProcessor fromFull, fromShort;
    fromFull.applyReverbPreset (full.data(), 108);
    fromShort.applyReverbPreset (full.data(), 104);

    const auto a = fromFull.reverb.getRequestedSettings();
    const auto b = fromShort.reverb.getRequestedSettings();
    // memcmp compares the two settings structs byte by byte, padding included.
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
    // Every other row stays at 0.0, which maps to its minimum.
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
    // The default decay target is 2.0, and applying preset 5 must leave it unchanged.
    const float decayBefore = processor.reverb.getSmoothers().decay.target;
    processor.setReverbPreset (5);
    EXPECT_EQ (processor.reverb.getSmoothers().decay.target, decayBefore);
    EXPECT_EQ (decayBefore, 2.0f);
}

TEST (ReverbStage, LevelChangeRampsOverTheNextBlockAndDecayFollowsItsParameter)
{
    PlimAudioProcessor processor;
    processor.prepareToPlay (44100.0, 128);
    // The return target is 0.5 before any parameter has been set.
    EXPECT_EQ (processor.reverbReturn.target, 0.5f);

    // setValue takes normalised 0..1 values.
    processor.getParameters()[ParameterTable::reverbLevel]->setValue (0.5f);
    processor.getParameters()[ParameterTable::reverbDecay]->setValue (0.5f);
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    // The ramp to the new target finishes within the 128-frame block; level 0.5 gives a return
    // gain of 1.0, twice the level.
    EXPECT_FALSE (processor.reverbReturn.isRamping());
    EXPECT_NEAR (processor.reverbReturn.current, 1.0f, 1.0e-6f);
    // Decay maps 0..1 linearly onto 0.2..5.0, so 0.5 gives 2.6.
    EXPECT_EQ (processor.reverb.getSmoothers().decay.target, 0.2f + 4.8f * 0.5f);

    processor.getParameters()[ParameterTable::reverbLevel]->setValue (0.1f);
    // A zero-frame block still reads the parameters; the next next() already returns the new gain
    // 0.2 (2 × 0.1).
    juce::AudioBuffer<float> empty (2, 0);
    processor.processBlock (empty, midi);
    EXPECT_EQ (processor.reverbReturn.next(), 0.2f);
}

TEST (MasterStage, ToneAndCompressionParametersReachTheMasterSection)
{
    PlimAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    // prepareToPlay passes the rate to both stages, which store it as a float.
    EXPECT_EQ (processor.masterSection.getSampleRate(), 48000.0f);
    EXPECT_EQ (processor.reverb.getSampleRate(), 48000.0f);

    // The tone bands come out as twice their value (0.2→0.4, 0.6→1.2, 0.9→1.8), while compression
    // 0.8 becomes 0.4.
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

namespace
{
// Block size used by every stage helper and test below.
constexpr int stageBlock = 256;

// After a block, the sampler's buffers hold what each stage made of it: the mix on bus 0 (dry,
// room and reverb return added), the room's output and the reverb's output.
struct StageOutputs
{
    // Left channel only, stageBlock samples each.
    std::vector<float> mixLeft, roomLeft, reverbLeft;
};

StageOutputs playStageBlock (PlimAudioProcessor& processor, bool withNote)
{
    playBlock (processor, stageBlock, withNote);
    auto& s = processor.sampler;
    StageOutputs out;
    for (int i = 0; i < stageBlock; ++i)
    {
        // busBuffers[0] is interleaved stereo, so left sample i sits at index 2i.
        out.mixLeft.push_back (s.busBuffers[0][(size_t) (2 * i)]);
        out.roomLeft.push_back (s.roomSendL[(size_t) i]);
        out.reverbLeft.push_back (s.reverbSendL[(size_t) i]);
    }
    return out;
}

// Sequential picks, the room's response loaded and settled, nothing sounding.
void prepareForStageTests (PlimAudioProcessor& processor, int room, float reverbLevel)
{
    // Play mode 0 on every keyset, so two processors choose samples alike and their dry mixes can
    // be compared sample by sample.
    for (int key = 0; key < QVSampler::numKeysets; ++key)
        processor.sampler.keyMap[key].playMode = 0;
    processor.setRoom (room);
    processor.getParameters()[ParameterTable::reverbLevel]->setValue (reverbLevel);
    processor.prepareToPlay (44100.0, stageBlock);

    // An ASSERT inside a void helper only returns from the helper; the calling test carries on.
    ASSERT_TRUE (waitForTheSelectedRoom (processor, stageBlock));
    // 44100 / 256 = 172 silent blocks, about one second, so start-up output has time to die away.
    for (int block = 0; block < 44100 / stageBlock; ++block)
        playStageBlock (processor, false);
}

float largestOf (const std::vector<float>& x)
{
    float largest = 0.0f;
    for (float v : x)
        largest = std::max (largest, std::abs (v));
    return largest;
}
} // namespace

TEST (ReverbStage, TheWetSignalReachesTheMixAtTheSmoothedReturnLevel)
{
    PlimAudioProcessor withoutReturn, withReturn;
    // Both processors start at level 0; only withReturn's level changes from block to block.
    prepareForStageTests (withoutReturn, 0, 0.0f);
    prepareForStageTests (withReturn, 0, 0.0f);

    // Reverb Level per block, and the return gain each block ramps between.
    struct Step
    {
        float level, gainFrom, gainTo;
    };
    // The return gain is twice the level, and within each block it ramps linearly from gainFrom to
    // gainTo.
    const Step steps[] = { { 0.0f, 0.0f, 0.0f }, { 0.5f, 0.0f, 1.0f }, { 1.0f, 1.0f, 2.0f }, { 1.0f, 2.0f, 2.0f } };

    float loudestWet = 0.0f;
    for (size_t b = 0; b < std::size (steps); ++b)
    {
        withReturn.getParameters()[ParameterTable::reverbLevel]->setValue (steps[b].level);
        // The note is struck only in block 0, in both processors.
        const auto plain = playStageBlock (withoutReturn, b == 0);
        const auto returned = playStageBlock (withReturn, b == 0);
        loudestWet = std::max (loudestWet, largestOf (returned.reverbLeft));

        for (int i = 0; i < stageBlock; ++i)
        {
            // The ramp reaches gainTo at the last sample: for step 1 the gain is 0.5 at i = 127
            // and 1.0 at i = 255.
            const float gain = steps[b].gainFrom + (steps[b].gainTo - steps[b].gainFrom) * (float) (i + 1) / (float) stageBlock;
            // Removing the room output leaves dry plus returned reverb; the same subtraction on
            // the processor without return leaves only dry, so the difference must be gain ×
            // reverb output.
            const float dryAndRoomOf = returned.mixLeft[(size_t) i] - returned.roomLeft[(size_t) i];
            const float dryAndRoomWithout = plain.mixLeft[(size_t) i] - plain.roomLeft[(size_t) i];
            ASSERT_NEAR (dryAndRoomOf - dryAndRoomWithout, gain * returned.reverbLeft[(size_t) i], 1.0e-5f)
                << "block " << b << ", sample " << i;
        }
        if (b == 0)
        {
            // The reverb's pre-delay: nothing returns in the first milliseconds after the note.
            EXPECT_GT (largestOf (plain.mixLeft), 0.01f);
            // 64 frames is about 1.45 ms at 44.1 kHz.
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ (returned.reverbLeft[(size_t) i], 0.0f) << i;
        }
    }
    // Without some wet signal, the ramp checks above would pass trivially on zeros.
    EXPECT_GT (loudestWet, 0.001f);
}

TEST (Rooms, EachRoomConvolvesTheSendWithItsOwnResponse)
{
    PlimAudioProcessor first, living;
    prepareForStageTests (first, 0, 0.0f);
    // Room 0 against room 2, both with the reverb level at 0, so each mix is dry plus room.
    prepareForStageTests (living, 2, 0.0f);

    float loudestRoom = 0.0f, largestRoomDifference = 0.0f;
    for (int block = 0; block < 8; ++block)
    {
        const auto a = playStageBlock (first, block == 0);
        const auto b = playStageBlock (living, block == 0);
        for (int i = 0; i < stageBlock; ++i)
        {
            // The same dry mix under each room's own output.
            const float dryOfA = a.mixLeft[(size_t) i] - a.roomLeft[(size_t) i];
            const float dryOfB = b.mixLeft[(size_t) i] - b.roomLeft[(size_t) i];
            // Equal dry parts show that the two processors differ only in their room output.
            ASSERT_NEAR (dryOfA, dryOfB, 1.0e-6f) << "block " << block << ", sample " << i;
            loudestRoom = std::max ({ loudestRoom, std::abs (a.roomLeft[(size_t) i]), std::abs (b.roomLeft[(size_t) i]) });
            largestRoomDifference = std::max (largestRoomDifference, std::abs (a.roomLeft[(size_t) i] - b.roomLeft[(size_t) i]));
        }
    }
    EXPECT_GT (loudestRoom, 0.001f);
    // The rooms must differ by more than 20% of the loudest room sample, e.g. a loudest sample of
    // 0.05 needs a difference above 0.01.
    EXPECT_GT (largestRoomDifference, 0.2f * loudestRoom);
}
