#include "engine/PlimAudioProcessor.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace
{
constexpr int blockSize = 256;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

struct BlockResult
{
    bool finite = true;
    float loudest = 0.0f;
};

BlockResult playCheckedBlock (PlimAudioProcessor& processor, bool withNote)
{
    const auto buffer = playBlock (processor, blockSize, withNote);
    BlockResult result;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
        {
            const float x = buffer.getSample (c, i);
            result.finite = result.finite && std::isfinite (x);
            result.loudest = std::max (result.loudest, std::abs (x));
        }
    return result;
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
    juce::dsp::AudioBlock<float> audio (block.buffer);
    processor.rooms[(size_t) processor.roomIndex.load()].process (juce::dsp::ProcessContextReplacing<float> (audio));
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
} // namespace

TEST (NonFiniteRecovery, AStageFedANaNOrInfinityPlaysAgainFromTheNextBlock)
{
    struct Case
    {
        const char* stage;
        void (*poison) (PlimAudioProcessor&, float);
    };
    const Case cases[] = { { "room", poisonRoom }, { "reverb", poisonReverb }, { "master section", poisonMasterSection } };

    for (const auto& c : cases)
        for (float bad : { notANumber, infinity, -infinity })
        {
            PlimAudioProcessor processor;
            processor.prepareToPlay (44100.0, blockSize);
            // Until its response arrives the room has no state to spoil.
            ASSERT_TRUE (waitForTheSelectedRoom (processor, blockSize));
            c.poison (processor, bad);

            const auto struck = playCheckedBlock (processor, false);
            EXPECT_TRUE (struck.finite) << c.stage << " fed " << bad;
            for (int block = 0; block < 4; ++block)
            {
                const auto after = playCheckedBlock (processor, block == 0);
                ASSERT_TRUE (after.finite) << c.stage << " fed " << bad << ", block " << block;
                if (block == 0)
                {
                    EXPECT_GT (after.loudest, 0.01f) << c.stage << " fed " << bad;
                }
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
        for (int block = 0; block < 8; ++block)
        {
            if (block == 2 && thenNaN)
                processor.getParameters()[parameter]->setValue (notANumber);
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
