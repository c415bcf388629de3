#include "engine/PlimAudioProcessor.h"
#include "ProcessorTestSupport.h"
#include "tests/support/ExpectedJuceAssertion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace
{
constexpr int blockSize = 256;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// Both channels of the blocks played, one after the other.
struct Played
{
    std::vector<float> samples;

    bool allFinite() const
    {
        return std::all_of (samples.begin(), samples.end(), [] (float x) { return std::isfinite (x); });
    }

    float loudest() const
    {
        float largest = 0.0f;
        for (float x : samples)
            largest = std::max (largest, std::abs (x));
        return largest;
    }
};

void playInto (Played& played, PlimAudioProcessor& processor, bool withNote)
{
    const auto buffer = playBlock (processor, blockSize, withNote);
    for (int c = 0; c < 2; ++c)
        played.samples.insert (played.samples.end(), buffer.getReadPointer (c), buffer.getReadPointer (c) + blockSize);
}

// A stereo block of silence with one bad sample in it.
struct PoisonedBlock
{
    explicit PoisonedBlock (float bad)
    {
        buffer.clear();
        buffer.setSample (0, 10, bad);
        buffer.setSample (1, 20, bad);
    }

    juce::AudioBuffer<float> buffer { 2, blockSize };
};

void poisonRoom (PlimAudioProcessor& processor, float bad)
{
    PoisonedBlock block (bad);
    processor.rooms[(size_t) processor.roomIndex.load()].process (block.buffer.getWritePointer (0),
                                                                  block.buffer.getWritePointer (1), blockSize);
}

void poisonReverb (PlimAudioProcessor& processor, float bad)
{
    PoisonedBlock block (bad);
    processor.reverb.process (block.buffer.getArrayOfWritePointers(), blockSize);
}

void poisonMasterSection (PlimAudioProcessor& processor, float bad)
{
    PoisonedBlock block (bad);
    float* left = block.buffer.getWritePointer (0);
    float* right = block.buffer.getWritePointer (1);
    processor.masterSection.process (left, right, left, right, blockSize);
}

using Feed = void (*) (PlimAudioProcessor&, float);

struct Recovery
{
    Played struck, after;
};

// One stage is fed a block holding the value; then a silent block, and a note.
Recovery playAfterFeeding (Feed feed, float value)
{
    PlimAudioProcessor processor;
    for (int key = 0; key < QVSampler::numKeysets; ++key)
        processor.sampler.keyMap[key].playMode = 0;
    // The reverb's modulation runs on through the blocks spent waiting for the room, never the
    // same number twice; without its return the reverb adds nothing that could differ.
    processor.getParameters()[ParameterTable::reverbLevel]->setValue (0.0f);
    processor.prepareToPlay (44100.0, blockSize);
    // Until its response arrives the room has no state to spoil; then its cross-fade ends.
    EXPECT_TRUE (waitForTheSelectedRoom (processor, blockSize));
    for (int block = 0; block < 44100 / blockSize / 2; ++block)
        playBlock (processor, blockSize, false);

    feed (processor, value);
    Recovery recovery;
    playInto (recovery.struck, processor, false);
    for (int block = 0; block < 4; ++block)
        playInto (recovery.after, processor, block == 0);
    return recovery;
}
} // namespace

// The struck block is dropped, and from the next block on the note sounds as it does on a
// processor whose stage was fed silence instead.
TEST (NonFiniteRecovery, AStageFedANaNOrInfinityPlaysAgainFromTheNextBlock)
{
    const std::pair<const char*, Feed> stages[] = { { "room", poisonRoom },
                                                     { "reverb", poisonReverb },
                                                     { "master section", poisonMasterSection } };
    for (auto [stage, feed] : stages)
    {
        const auto healthy = playAfterFeeding (feed, 0.0f).after;
        const float loudest = healthy.loudest();
        ASSERT_GT (loudest, 0.01f) << stage;

        for (float bad : { notANumber, infinity, -infinity })
        {
            const auto recovery = playAfterFeeding (feed, bad);
            EXPECT_TRUE (recovery.struck.allFinite()) << stage << " fed " << bad;
            ASSERT_TRUE (recovery.after.allFinite()) << stage << " fed " << bad;
            for (size_t i = 0; i < healthy.samples.size(); ++i)
                ASSERT_NEAR (recovery.after.samples[i], healthy.samples[i], 1.0e-4f * loudest) << stage << " fed " << bad << " at " << i;
        }
    }
}

TEST (NonFiniteRecovery, ANaNParameterValueKeepsTheValueLastHeard)
{
    // The same notes with the parameter at a value, and with a NaN written over that value.
    const auto render = [] (int parameter, float value, bool thenNaN)
    {
        PlimAudioProcessor processor;
        for (int key = 0; key < QVSampler::numKeysets; ++key)
            processor.sampler.keyMap[key].playMode = 0;
        // The room's response arrives from a loader thread at no fixed block; without a room
        // send the room adds silence either way, so two renders match sample for sample.
        for (int pad = 0; pad < ParameterTable::numPads; ++pad)
            processor.getParameters()[ParameterTable::padParameterIndex (pad, ParameterTable::padRoom)]->setValue (0.0f);
        processor.getParameters()[parameter]->setValue (value);
        processor.prepareToPlay (44100.0, blockSize);

        std::vector<float> out;
        std::optional<ExpectedJuceAssertion> outOfRange;
        for (int block = 0; block < 8; ++block)
        {
            if (block == 2 && thenNaN)
            {
                // JUCE's range asserts on the NaN, when written and on every read, yet lets it
                // through, as it would a host's.
                outOfRange.emplace ("juce_NormalisableRange.h:253");
                processor.getParameters()[parameter]->setValue (notANumber);
            }
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60 + block % 12, (juce::uint8) 100), 0);
            processor.processBlock (buffer, midi);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }
        return out;
    };

    const std::pair<int, float> cases[] = {
        { ParameterTable::reverbLevel, 0.9f },
        { ParameterTable::reverbDecay, 0.05f },
        { ParameterTable::bass, 1.0f },
        { ParameterTable::compression, 0.7f },
        { ParameterTable::masterVolume, 0.3f },
        { ParameterTable::padParameterIndex (1, ParameterTable::padPitch), 0.1f },
        { ParameterTable::padParameterIndex (2, ParameterTable::padReverb), 1.0f },
        { ParameterTable::padParameterIndex (3, ParameterTable::padPan), 0.0f },
    };
    // An infinity is clamped into the range by the parameter itself; a NaN is not.
    for (auto [parameter, value] : cases)
    {
        const auto kept = render (parameter, value, false);
        const auto withNaN = render (parameter, value, true);
        for (size_t i = 0; i < kept.size(); ++i)
            ASSERT_EQ (withNaN[i], kept[i]) << parameterSpecs[(size_t) parameter].name << " at " << i;
    }
}
