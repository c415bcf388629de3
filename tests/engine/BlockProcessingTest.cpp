/*
 * Drives PlimAudioProcessor through processBlock the way a host does, and checks note timing,
 * master-gain ramps, MIDI filtering, meters, preparation and how pad parameters reach the sampler.
 * render cuts an absolute list of notes into host blocks and joins the output of each block.
 * scopeLeft reads the scope ring buffer backwards from its write index, which lets a test divide
 * an output sample by the pre-gain sample behind it to get the gain applied. The fixture sets
 * every keyset's play mode to 0 before preparing, and several tests prepare again with a 64-sample
 * block so that a ramp spans exactly one block.
 */
#include "engine/PlimAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The master section's anti-denormal offsets reach the output as values far below this.
constexpr float silence = 1.0e-6f;

struct Note
{
    // Absolute sample index across the whole render, not within a block.
    int position;
    int noteNumber;
    int velocity;
};

struct Stereo
{
    std::vector<float> left, right;
};

void setParameter (PlimAudioProcessor& processor, int index, float value)
{
    processor.getParameters()[index]->setValue (value);
}

juce::MidiBuffer notesIn (const std::vector<Note>& notes, int blockStart, int blockEnd, bool isLastBlock)
{
    juce::MidiBuffer midi;
    // Notes at or past the end go into the last block at an offset beyond its length. For example,
    // a block covering 512 to 1024 with a note at 1030 gets the event at 518.
    for (const auto& note : notes)
        if (note.position >= blockStart && (note.position < blockEnd || isLastBlock))
            midi.addEvent (juce::MidiMessage::noteOn (1, note.noteNumber, (juce::uint8) note.velocity),
                           note.position - blockStart);
    return midi;
}

// Plays the notes over totalLength samples in host blocks of blockSize.
Stereo render (PlimAudioProcessor& processor, const std::vector<Note>& notes, int totalLength, int blockSize)
{
    Stereo out;
    for (int start = 0; start < totalLength; start += blockSize)
    {
        // The last block may be short: 20000 samples in blocks of 512 give 39 full blocks and a
        // final one of 32.
        const int length = std::min (blockSize, totalLength - start);
        juce::AudioBuffer<float> buffer (2, length);
        auto midi = notesIn (notes, start, start + length, start + length >= totalLength);
        processor.processBlock (buffer, midi);
        out.left.insert (out.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + length);
        out.right.insert (out.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + length);
    }
    return out;
}

float scopeLeft (const PlimAudioProcessor& processor, int samplesAgo)
{
    // Adding scopeLength keeps the index non-negative when samplesAgo exceeds the write index. The
    // tests treat samplesAgo 0 as the block's last sample, so output i of a 64-sample block lines
    // up with samplesAgo 63 - i.
    const int index = (processor.scopeWriteIndex - samplesAgo + PlimAudioProcessor::scopeLength) % PlimAudioProcessor::scopeLength;
    return processor.scopeBuffer[index].left.load();
}

class BlockProcessing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Sequential picks keep two renders of the same notes comparable.
        for (int key = 0; key < QVSampler::numKeysets; ++key)
            processor.sampler.keyMap[key].playMode = 0;
        processor.prepareToPlay (44100.0, 512);
    }

    PlimAudioProcessor processor;
};
} // namespace

TEST_F (BlockProcessing, NoteOnSoundsFromItsSamplePositionAndFlagsThePad)
{
    const auto out = render (processor, { { 100, 62, 127 } }, 512, 512);
    for (int i = 0; i < 100; ++i)
        ASSERT_LT (std::abs (out.left[(size_t) i]), silence) << i;

    float loudest = 0.0f;
    for (int i = 100; i < 512; ++i)
        loudest = std::max (loudest, std::abs (out.left[(size_t) i]));
    EXPECT_GT (loudest, 0.01f);
    // Note 62 sets pad 2, which puts note 60 on pad 0. exchange reads the flag and clears it.
    EXPECT_EQ (processor.sampler.padTriggered[2].exchange (0), 1);
}

TEST_F (BlockProcessing, MasterVolumeChangeRampsOverTheNextBlock)
{
    setParameter (processor, ParameterTable::masterVolume, 0.5f);
    // Preparing after setting 0.5 starts the gain there, with no ramp. Preparing also comes before
    // the note, since it frees voices.
    processor.prepareToPlay (44100.0, 64);
    render (processor, { { 0, 60, 127 } }, 64, 64);

    setParameter (processor, ParameterTable::masterVolume, 1.0f);
    const auto out = render (processor, {}, 64, 64);

    for (int i = 0; i < 64; ++i)
    {
        const float before = scopeLeft (processor, 63 - i);
        // The note from the previous block must still sound, otherwise the ratio below would
        // divide by zero.
        ASSERT_NE (before, 0.0f);
        // The gain ramps from 0.5 to 2.0 over 64 samples: i = 0 expects 0.5 + 1.5/64 ≈ 0.523, and
        // i = 63 expects exactly 2.0.
        const float expectedGain = 0.5f + 1.5f * (float) (i + 1) / 64.0f;
        EXPECT_NEAR (out.left[(size_t) i] / before, expectedGain, 1.0e-5f) << i;
    }
    // Exact equality: the ramp ends exactly on its target rather than near it.
    EXPECT_EQ (out.left[63], scopeLeft (processor, 0) * 2.0f);
}

TEST_F (BlockProcessing, EmptyBlockAppliesANewMasterVolumeAtOnce)
{
    render (processor, { { 0, 60, 127 } }, 64, 64);
    setParameter (processor, ParameterTable::masterVolume, 1.0f);

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer noMidi;
    // A zero-length block takes the new volume, so the next block shows no ramp: every sample is
    // its scope value times 2.
    processor.processBlock (empty, noMidi);

    const auto out = render (processor, {}, 64, 64);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (out.left[(size_t) i], scopeLeft (processor, 63 - i) * 2.0f) << i;
}

TEST_F (BlockProcessing, RampAfterAnEmptyBlockStartsFromTheGainThenHeard)
{
    setParameter (processor, ParameterTable::masterVolume, 1.0f);
    processor.prepareToPlay (44100.0, 64);
    render (processor, { { 0, 60, 127 } }, 64, 64);

    setParameter (processor, ParameterTable::masterVolume, 0.0f);
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer noMidi;
    // The empty block sets the gain straight to 0.
    processor.processBlock (empty, noMidi);

    setParameter (processor, ParameterTable::masterVolume, 0.5f);
    const auto out = render (processor, {}, 64, 64);
    const float firstGain = out.left[0] / scopeLeft (processor, 63);
    // The ramp to 0.5 starts from 0, the gain set by the empty block, not from 2.0: its first step
    // is 0.5/64 ≈ 0.0078.
    EXPECT_NEAR (firstGain, 0.5f / 64.0f, 1.0e-5f);
}

TEST (BlockProcessingMidi, OnlyTwoAndThreeByteMessagesReachTheSampler)
{
    struct Case
    {
        std::vector<juce::uint8> bytes;
        bool strikes;
    };
    // A note-on on channel 1 or channel 10 strikes pad 0. Truncated note-ons, a note-on inside a
    // sysex message, and a note-off do not.
    const Case cases[] = {
        { { 0x90, 60, 100 }, true },
        { { 0x99, 60, 100 }, true },
        { { 0x90, 60 }, false },
        { { 0x90 }, false },
        { { 0xF0, 0x90, 60, 100, 0xF7 }, false },
        { { 0x80, 60, 100 }, false },
    };
    for (const auto& c : cases)
    {
        // A fresh processor for each case, so no flag or tail carries over into the next case.
        PlimAudioProcessor processor;
        processor.prepareToPlay (44100.0, 512);
        juce::MidiBuffer midi;
        midi.addEvent (c.bytes.data(), (int) c.bytes.size(), 0);
        juce::AudioBuffer<float> buffer (2, 256);
        processor.processBlock (buffer, midi);
        EXPECT_EQ (processor.sampler.padTriggered[0].exchange (0) == 1, c.strikes) << (int) c.bytes.size() << " bytes";
        EXPECT_EQ (buffer.getMagnitude (0, 256) > silence, c.strikes) << (int) c.bytes.size() << " bytes";
    }
}

TEST_F (BlockProcessing, ScopeSeesTheSignalBeforeTheMasterGainAndPeaksAfterIt)
{
    setParameter (processor, ParameterTable::masterVolume, 0.0f);
    render (processor, {}, 64, 64);
    // Cleared after a silent block, so the meters only see the render that follows.
    processor.peakLeft.exchange (0.0f);
    processor.peakRight.exchange (0.0f);

    render (processor, { { 0, 60, 127 } }, 256, 256);
    EXPECT_EQ (processor.peakLeft.load(), 0.0f);
    EXPECT_EQ (processor.peakRight.load(), 0.0f);
    // With the gain at 0 the output and peaks stay at zero, while the scope, fed before the gain,
    // still sees the note.
    EXPECT_NE (scopeLeft (processor, 0), 0.0f);
}

TEST_F (BlockProcessing, PeaksHoldTheLargestOutputUntilTaken)
{
    const auto out = render (processor, { { 0, 60, 127 } }, 512, 512);
    float largest = 0.0f;
    for (float x : out.left)
        largest = std::max (largest, std::abs (x));

    EXPECT_EQ (processor.peakLeft.exchange (0.0f), largest);
    // A single sample is rendered after the peak was taken; the new peak is lower, so the old
    // maximum was not kept.
    render (processor, {}, 1, 1);
    EXPECT_LT (processor.peakLeft.load(), largest);
}

TEST_F (BlockProcessing, PrepareFreesEveryVoiceAndClearsTriggersAndMeters)
{
    render (processor, { { 0, 60, 127 }, { 0, 61, 127 } }, 64, 64);
    // The new rate is 48000 while the notes are still sounding.
    processor.prepareToPlay (48000.0, 512);

    EXPECT_EQ (processor.sampler.getFirstActiveVoice(), nullptr);
    for (int pad = 0; pad < 12; ++pad)
        EXPECT_EQ (processor.sampler.padTriggered[(size_t) pad].load(), 0);
    EXPECT_EQ (processor.peakLeft.load(), 0.0f);
    const auto out = render (processor, {}, 64, 64);
    for (float x : out.left)
        EXPECT_LT (std::abs (x), silence);
}

TEST_F (BlockProcessing, EngineNeverRunsBelowCdRate)
{
    struct Case
    {
        double hostRate, engineRate;
    };
    // A 32000 host rate runs the engine at 44100; rates at or above 44100 pass through unchanged.
    for (const auto& c : { Case { 32000.0, 44100.0 }, Case { 44100.0, 44100.0 }, Case { 96000.0, 96000.0 } })
    {
        processor.prepareToPlay (c.hostRate, 512);
        EXPECT_EQ (processor.engineSampleRate, c.engineRate);
        EXPECT_EQ (processor.sampler.sampleRate, (float) c.engineRate);
    }
}

TEST_F (BlockProcessing, PadParametersReachTheSamplerInWorkingUnits)
{
    const int pad = 5;
    const float values[] = { 0.25f, 0.6f, 0.5f, 0.75f, 0.1f, 0.3f };
    for (int row = 0; row < 6; ++row)
        setParameter (processor, ParameterTable::padParameterIndex (pad, row), values[row]);
    // One sample is enough for the parameters to reach the sampler, which happens inside
    // processBlock.
    render (processor, {}, 1, 1);

    // Pan 0.25 gives full left gain and half right gain; dynamics 0.5 maps to 1 + 7 × 0.5 = 4.5;
    // room 0.75 and reverb 0.1 are doubled to 1.5 and 0.2.
    EXPECT_EQ (processor.sampler.padPan[pad], 0.25f);
    EXPECT_EQ (processor.sampler.padPanGains[pad].left, 1.0f);
    EXPECT_EQ (processor.sampler.padPanGains[pad].right, 0.5f);
    EXPECT_EQ (processor.sampler.padGain[pad], 0.6f);
    EXPECT_EQ (processor.sampler.padDynamics[pad], 1.0f + 7.0f * 0.5f);
    EXPECT_EQ (processor.sampler.padRoomSend[pad], 1.5f);
    EXPECT_EQ (processor.sampler.padReverbSend[pad], 0.2f);
    EXPECT_EQ (processor.sampler.padPitch[pad], 0.8f);
}

TEST (BlockProcessingLongBlocks, LongHostBlockSoundsLikeTheSameNotesInShortBlocks)
{
    // Two notes sit one sample apart on either side of 16384, and the last lands one sample before
    // the end.
    const std::vector<Note> notes = { { 100, 60, 127 }, { 16383, 64, 90 }, { 16384, 67, 70 }, { 17000, 71, 127 }, { 19999, 62, 50 } };

    auto renderWith = [&] (int blockSize, bool withSends)
    {
        // A fresh processor for each render, so both renders start from the same state.
        PlimAudioProcessor processor;
        for (int key = 0; key < QVSampler::numKeysets; ++key)
            processor.sampler.keyMap[key].playMode = 0;
        if (! withSends)
            for (int pad = 0; pad < ParameterTable::numPads; ++pad)
                for (int row : { ParameterTable::padRoom, ParameterTable::padReverb })
                    setParameter (processor, ParameterTable::padParameterIndex (pad, row), 0.0f);
        processor.prepareToPlay (44100.0, blockSize);
        auto out = render (processor, notes, 20000, blockSize);
        // The 4000-sample tail, all in 512-sample blocks, lets the voices ring out.
        auto tail = render (processor, {}, 4000, 512);
        out.left.insert (out.left.end(), tail.left.begin(), tail.left.end());
        return out;
    };

    // The dry path is sample-exact whatever the block size.
    const auto longBlock = renderWith (20000, false);
    const auto shortBlocks = renderWith (512, false);
    ASSERT_EQ (longBlock.left.size(), shortBlocks.left.size());
    for (size_t i = 0; i < longBlock.left.size(); ++i)
        ASSERT_EQ (longBlock.left[i], shortBlocks.left[i]) << i;

    // The room convolution partitions by block size, so its rounding differs far below hearing.
    const auto longWithSends = renderWith (20000, true);
    const auto shortWithSends = renderWith (512, true);
    for (size_t i = 0; i < longWithSends.left.size(); ++i)
        ASSERT_NEAR (longWithSends.left[i], shortWithSends.left[i], 1.0e-4f) << i;
}

TEST (BlockProcessingLongBlocks, NoteBeyondTheBlockEndWaitsIntoTheNextBlock)
{
    PlimAudioProcessor processor;
    processor.prepareToPlay (44100.0, 256);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 300);
    juce::AudioBuffer<float> first (2, 256);
    processor.processBlock (first, midi);
    EXPECT_LT (first.getMagnitude (0, 256), silence);

    const auto second = render (processor, {}, 256, 256);
    // The note at 300 is carried past the 256-sample block and sounds 300 - 256 = 44 samples into
    // the next one.
    for (int i = 0; i < 44; ++i)
        ASSERT_LT (std::abs (second.left[(size_t) i]), silence) << i;
    EXPECT_GT (*std::max_element (second.left.begin(), second.left.end()), 0.01f);
}
