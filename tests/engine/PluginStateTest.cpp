/*
 * Checks the processor's saved state, a fixed-size block that getStateInformation writes and
 * setStateInformation reads back. The block holds nine 128-entry tables of 4-byte pad values, one
 * every 512 bytes. These are followed by the room index, the reverb preset and the room and reverb
 * switches as int32s, then the master parameters as floats from offset 4624. Tests take blocks
 * from fresh or played processors, patch words at known offsets, restore them and compare
 * parameters, sampler fields, gains or the played sound. The last tests run restores against an
 * audio block, a listener or a saving thread, to show that a save sees only whole states.
 */
#include "engine/PlimAudioProcessor.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Nine tables of 128 four-byte entries fill 9 * 512 = 4608 bytes, and the room, preset and two
// switches take 4608..4623. Master Volume, index 6, lies at 4624 + 4 * 6 = 4648, so its four bytes
// end the block at 4652.
constexpr int stateBytes = 4652;

void setParameter (PlimAudioProcessor& processor, int index, float value)
{
    processor.getParameters()[index]->setValue (value);
}

float parameter (PlimAudioProcessor& processor, int index)
{
    return processor.getParameters()[index]->getValue();
}

juce::MemoryBlock stateOf (PlimAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void writeInt (juce::MemoryBlock& block, int offset, juce::int32 value)
{
    std::memcpy (static_cast<char*> (block.getData()) + offset, &value, sizeof (value));
}

// Plays 64 samples with no note; several tests play one such block after changing settings and
// before saving.
void playOneBlock (PlimAudioProcessor& processor)
{
    playBlock (processor, 64, false);
}
} // namespace

namespace
{
// Copies the bytes out rather than casting a pointer into the byte block to float*.
float storedFloat (const juce::MemoryBlock& block, int offset)
{
    float value;
    std::memcpy (&value, static_cast<const char*> (block.getData()) + offset, sizeof (value));
    return value;
}

juce::int32 storedInt (const juce::MemoryBlock& block, int offset)
{
    juce::int32 value;
    std::memcpy (&value, static_cast<const char*> (block.getData()) + offset, sizeof (value));
    return value;
}

// One pad's row of the factory voicing, in working units.
struct FactoryPad
{
    float pan, gain, dynamics, pitch, roomSend, reverbSend;
};

// The exact float values the state must hold for the first twelve entries of each pad table;
// EXPECT_EQ compares them with no tolerance.
constexpr FactoryPad factoryPads[12] = {
    { 0.5454543f, 0.78636384f, 2.6863642f, 1.0f, 0.609092f, 0.081818186f },
    { 0.5f, 0.63181823f, 3.5772722f, 1.0f, 1.2272735f, 0.42727277f },
    { 0.5681821f, 0.7f, 2.7181811f, 1.0f, 1.1909096f, 0.35454547f },
    { 0.59545445f, 0.7f, 1.9863638f, 1.0f, 1.2181826f, 0.3363637f },
    { 0.35909122f, 0.6454546f, 2.7500005f, 1.0f, 0.9727271f, 0.30909085f },
    { 0.39090902f, 0.62272733f, 2.590909f, 0.8909091f, 0.99090934f, 0.4636362f },
    { 0.3363638f, 0.3090912f, 3.3863628f, 1.0636363f, 1.1999998f, 0.0727272f },
    { 0.7181816f, 0.7f, 2.8136363f, 1.0272727f, 0.8454542f, 0.25454548f },
    { 0.69090897f, 0.6818182f, 2.6227279f, 1.0f, 1.2909087f, 0.099999994f },
    { 0.34090924f, 0.7f, 3.6090927f, 1.0f, 1.1727265f, 0.36363643f },
    { 0.5f, 0.61363643f, 2.8454552f, 1.1090906f, 1.2636364f, 0.09090909f },
    { 0.5f, 0.7f, 3.0045469f, 0.8909092f, 1.0545452f, 0.15454556f },
};

// Entries 12 to 127 all hold this row.
constexpr FactoryPad unusedPad { 0.5f, 0.7f, 1.0f, 1.0f, 0.0f, 0.0f };
} // namespace

TEST (PluginState, FreshStateHoldsTheWholeFactoryPadTable)
{
    PlimAudioProcessor processor;
    const auto block = stateOf (processor);
    ASSERT_EQ (block.getSize(), (size_t) stateBytes);

    // Entry n of the table at base b lies at b + 4n; for entry 5 the pan is at 512 + 20 = 532.
    for (int entry = 0; entry < 128; ++entry)
    {
        const FactoryPad& pad = entry < 12 ? factoryPads[entry] : unusedPad;
        const int at = 4 * entry;
        // The table at 0 is all zero; the tables at 2560 and 4096 hold 0.01 and 1.0 in every
        // entry, including the factory pads.
        EXPECT_EQ (storedInt (block, at), 0) << "bus of entry " << entry;
        EXPECT_EQ (storedFloat (block, 512 + at), pad.pan) << "pan of entry " << entry;
        EXPECT_EQ (storedFloat (block, 1024 + at), pad.gain) << "gain of entry " << entry;
        EXPECT_EQ (storedFloat (block, 1536 + at), pad.dynamics) << "dynamics of entry " << entry;
        EXPECT_EQ (storedFloat (block, 2048 + at), pad.pitch) << "pitch of entry " << entry;
        EXPECT_EQ (storedFloat (block, 2560 + at), 0.01f) << "velocity floor of entry " << entry;
        EXPECT_EQ (storedFloat (block, 3072 + at), pad.roomSend) << "room send of entry " << entry;
        EXPECT_EQ (storedFloat (block, 3584 + at), pad.reverbSend) << "reverb send of entry " << entry;
        EXPECT_EQ (storedFloat (block, 4096 + at), 1.0f) << "reserved value of entry " << entry;
    }
}

TEST (PluginState, HugeStoredVelocityFloorsPlayFiniteAudio)
{
    PlimAudioProcessor source;
    auto block = stateOf (source);
    for (int pad = 0; pad < 12; ++pad)
    {
        // Even pads get +3e38 and odd pads the most negative float, both close to the float limit,
        // in the table at 2560.
        const float huge = pad % 2 == 0 ? 3.0e38f : -std::numeric_limits<float>::max();
        std::memcpy (static_cast<char*> (block.getData()) + 2560 + 4 * pad, &huge, 4);
    }

    PlimAudioProcessor processor;
    // The processor is prepared before the restore, so the patched values reach a processor that
    // is already set up to play.
    processor.prepareToPlay (44100.0, 512);
    processor.setStateInformation (block.getData(), (int) block.getSize());

    juce::AudioBuffer<float> buffer (2, 512);
    for (int blockIndex = 0; blockIndex < 8; ++blockIndex)
    {
        juce::MidiBuffer midi;
        for (int pad = 0; pad < 12; ++pad)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60 + pad, (juce::uint8) (1 + 9 * blockIndex)), 4 * pad);
        processor.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << "block " << blockIndex << ", sample " << i;
    }
}

TEST (PluginState, SaveAndRestoreBringsBackEveryParameterPadRoomAndPreset)
{
    PlimAudioProcessor original;
    original.prepareToPlay (44100.0, 64);
    for (int index = 0; index < ParameterTable::numParameters; ++index)
        setParameter (original, index, (float) ((index * 37) % 100) / 100.0f);
    original.setRoom (3);
    original.setReverbPreset (4);
    playOneBlock (original);
    const auto saved = stateOf (original);

    PlimAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());

    for (int index = 0; index < ParameterTable::numParameters; ++index)
        EXPECT_NEAR (parameter (restored, index), parameter (original, index), 1.0e-6f) << index;
    EXPECT_EQ (restored.roomIndex.load(), 3);
    EXPECT_EQ (restored.reverbPresetIndex.load(), 4);
    // The restored processor, never prepared or played, saves the same bytes that were loaded, so
    // every field survives the round trip.
    EXPECT_EQ (stateOf (restored), saved);
}

TEST (PluginState, OutOfRangeRoomAndPresetBecomeTheFirst)
{
    PlimAudioProcessor source;
    auto block = stateOf (source);
    // Room 7 and preset 6 are out of range. Because the processor held room 2 and preset 3
    // beforehand, the expected 0s show that the fallback is the first entry, not the previous one.
    writeInt (block, 4608, 7);
    writeInt (block, 4612, 6);

    PlimAudioProcessor processor;
    processor.setRoom (2);
    processor.setReverbPreset (3);
    processor.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (processor.roomIndex.load(), 0);
    EXPECT_EQ (processor.reverbPresetIndex.load(), 0);
    // The reverb is also asked for type 1, the setting that preset 0 requests.
    EXPECT_EQ (processor.reverb.getRequestedSettings().reverbType, 1);
}

TEST (PluginState, ShortBlocksRestoreOnlyTheFieldsTheyHoldWhole)
{
    PlimAudioProcessor source;
    source.setRoom (4);
    setParameter (source, ParameterTable::masterVolume, 0.3f);
    setParameter (source, ParameterTable::padParameterIndex (0, ParameterTable::padGain), 0.2f);
    source.prepareToPlay (44100.0, 64);
    playOneBlock (source);
    const auto saved = stateOf (source);

    struct Case
    {
        int size;
        float expectedPadGain;
        int expectedRoom;
        float expectedVolume;
    };
    const float defaultVolume = 0.7072f;
    const float factoryGain = 0.78636384f;
    // Each size cuts the saved block. Size 4 holds only the first bus entry; 4608 holds all nine
    // pad tables; 4612 adds the room; and 4651 stops one byte short of Master Volume. A field is
    // restored only when all four of its bytes are present.
    for (const auto& c : { Case { 4, factoryGain, 0, defaultVolume }, Case { 4608, 0.2f, 0, defaultVolume },
                           Case { 4612, 0.2f, 4, defaultVolume }, Case { 4651, 0.2f, 4, defaultVolume },
                           Case { stateBytes, 0.2f, 4, 0.3f } })
    {
        PlimAudioProcessor processor;
        processor.setStateInformation (saved.getData(), c.size);
        // The sampler's pad gain comes straight from the table at 1024, so any size that covers
        // that table brings back 0.2.
        EXPECT_EQ (processor.sampler.padGain[0], c.expectedPadGain) << c.size;
        EXPECT_EQ (processor.roomIndex.load(), c.expectedRoom) << c.size;
        EXPECT_NEAR (parameter (processor, ParameterTable::masterVolume), c.expectedVolume, 1.0e-6f) << c.size;
        // Pad parameters follow only from a whole block.
        const float gainParameter = parameter (processor, ParameterTable::padParameterIndex (0, ParameterTable::padGain));
        // 0.7 is pad C's gain default from the table, kept whenever the block is short.
        EXPECT_NEAR (gainParameter, c.size == stateBytes ? 0.2f : 0.7f, 1.0e-6f) << c.size;
    }
}

TEST (PluginState, RestoredMasterVolumePlaysAtOnceWithoutARamp)
{
    PlimAudioProcessor source;
    setParameter (source, ParameterTable::masterVolume, 0.25f);
    const auto saved = stateOf (source);

    PlimAudioProcessor processor;
    processor.prepareToPlay (44100.0, 64);
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_FALSE (processor.masterGain.isRamping());
    // Master gain is 2 * v * v of the volume parameter, so 0.25 gives 2 * 0.0625 = 0.125 on the
    // very first sample. The restore sets the gain directly, even after prepareToPlay.
    EXPECT_EQ (processor.masterGain.next(), 2.0f * 0.25f * 0.25f);
}

TEST (PluginState, NonFiniteStoredValuesNeverReachTheSound)
{
    PlimAudioProcessor source;
    auto block = stateOf (source);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy (static_cast<char*> (block.getData()) + 4648, &nan, 4);         // "Master Volume"
    std::memcpy (static_cast<char*> (block.getData()) + 3584 + 4 * 2, &nan, 4); // reverb send of pad 2

    PlimAudioProcessor processor;
    processor.setStateInformation (block.getData(), (int) block.getSize());
    // The NaN stored for Master Volume is not taken, so the parameter keeps its default of 0.7072.
    EXPECT_NEAR (parameter (processor, ParameterTable::masterVolume), 0.7072f, 1.0e-6f);

    processor.prepareToPlay (44100.0, 512);
    juce::MidiBuffer midi;
    // Note 62 is 60 + 2 by the numbering the other tests here use when striking pads, so it plays
    // the pad whose reverb send holds the NaN.
    midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 127), 0);
    juce::AudioBuffer<float> buffer (2, 512);
    processor.processBlock (buffer, midi);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
}

TEST (PluginState, NullOrEmptyBlockChangesNothingButTheGainJump)
{
    PlimAudioProcessor processor;
    processor.setRoom (2);
    // A null pointer with a nonzero size and an empty block are both ignored, so the room stays 2.
    processor.setStateInformation (nullptr, 100);
    processor.setStateInformation ("", 0);
    EXPECT_EQ (processor.roomIndex.load(), 2);
    // Even so, the master gain reads its full value, 2 * 0.7072 * 0.7072 ≈ 1.0003, on the next
    // sample instead of ramping to it.
    EXPECT_NEAR (processor.masterGain.next(), 2.0f * 0.7072f * 0.7072f, 1.0e-6f);
}

namespace
{
// Runs one audio block at the first parameter change a restore reports, as a host's audio
// thread may between the restore's steps.
class BlockAtFirstParameterChange : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor* processor, int, float) override
    {
        // std::exchange sets the flag and returns its old value, so only the first notification
        // runs a block; without it, each restored parameter would run one.
        if (std::exchange (blockRun, true))
            return;
        // The block runs on the restoring thread, inside the notification, while the restore is
        // still partway through its steps.
        playOneBlock (*static_cast<PlimAudioProcessor*> (processor));
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

private:
    bool blockRun = false;
};
} // namespace

TEST (PluginState, ABlockDuringTheRestoreKeepsTheRestoredPadValues)
{
    PlimAudioProcessor source;
    const int gainIndex = ParameterTable::padParameterIndex (3, ParameterTable::padGain);
    setParameter (source, gainIndex, 0.15f);
    source.prepareToPlay (44100.0, 64);
    playOneBlock (source);
    const auto saved = stateOf (source);

    PlimAudioProcessor processor;
    processor.prepareToPlay (44100.0, 64);
    BlockAtFirstParameterChange listener;
    processor.addListener (&listener);
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    processor.removeListener (&listener);

    EXPECT_NEAR (parameter (processor, gainIndex), 0.15f, 1.0e-6f);
    playOneBlock (processor);
    // After one more block, both the parameter and the sampler's pad gain for pad 3 still hold
    // 0.15, so the block run mid-restore did not leave an older value in place.
    EXPECT_NEAR (processor.sampler.padGain[3], 0.15f, 1.0e-6f);
}

namespace
{
// One field of the block after the pads: where it lies, a value that no other field holds,
// and how to set and read it on a processor.
struct StoredField
{
    int offset;
    const char* name;
    float value; // integers are stored as int32
    bool isInteger;
    std::function<void (PlimAudioProcessor&, float)> set;
    std::function<float (PlimAudioProcessor&)> get;
};

// One switch on and the other off, so the two cannot stand in for each other.
std::vector<StoredField> storedFields (bool roomSwitchOn)
{
    const float roomSwitch = roomSwitchOn ? 1.0f : 0.0f;
    std::vector<StoredField> fields = {
        { 4608, "room", 3, true, [] (PlimAudioProcessor& p, float v) { p.setRoom ((int) v); },
          [] (PlimAudioProcessor& p) { return (float) p.roomIndex.load(); } },
        { 4612, "reverb character", 5, true, [] (PlimAudioProcessor& p, float v) { p.setReverbPreset ((int) v); },
          [] (PlimAudioProcessor& p) { return (float) p.reverbPresetIndex.load(); } },
        { 4616, "room switch", roomSwitch, true, [] (PlimAudioProcessor& p, float v) { p.setRoomEnabled (v != 0.0f); },
          [] (PlimAudioProcessor& p) { return p.roomEnabled.load() ? 1.0f : 0.0f; } },
        { 4620, "reverb switch", 1.0f - roomSwitch, true, [] (PlimAudioProcessor& p, float v) { p.reverbEnabled.store (v != 0.0f); },
          [] (PlimAudioProcessor& p) { return p.reverbEnabled.load() ? 1.0f : 0.0f; } },
    };
    for (int k = 0; k < ParameterTable::numMasterParameters; ++k)
        fields.push_back ({ 4624 + 4 * k, parameterSpecs[(size_t) k].name.c_str(), 0.11f * (float) (k + 1), false,
                            [k] (PlimAudioProcessor& p, float v) { setParameter (p, k, v); },
                            [k] (PlimAudioProcessor& p) { return parameter (p, k); } });
    return fields;
}

juce::uint32 storedWord (const StoredField& field)
{
    // Integer fields compare as the int32's bits and float fields as their IEEE bits, so each
    // check is an exact word comparison.
    if (field.isInteger)
        return (juce::uint32) (juce::int32) field.value;
    juce::uint32 bits;
    std::memcpy (&bits, &field.value, sizeof (bits));
    return bits;
}

// The block is little-endian whatever the machine.
juce::uint32 wordAt (const juce::MemoryBlock& block, int offset)
{
    const auto* bytes = static_cast<const juce::uint8*> (block.getData()) + offset;
    // Assembles the word from least to most significant byte, so room 3 is the bytes 03 00 00 00
    // on any machine.
    return (juce::uint32) bytes[0] | ((juce::uint32) bytes[1] << 8) | ((juce::uint32) bytes[2] << 16) | ((juce::uint32) bytes[3] << 24);
}

void putWordAt (juce::MemoryBlock& block, int offset, juce::uint32 word)
{
    auto* bytes = static_cast<juce::uint8*> (block.getData()) + offset;
    // Byte b receives bits 8b to 8b + 7 of the word, which is the inverse of wordAt.
    for (int b = 0; b < 4; ++b)
        bytes[b] = (juce::uint8) (word >> (8 * b));
}
} // namespace

TEST (PluginStateLayout, EachFieldIsWrittenAtItsOffset)
{
    for (bool roomSwitchOn : { true, false })
    {
        const auto fields = storedFields (roomSwitchOn);
        PlimAudioProcessor processor;
        for (const auto& field : fields)
            field.set (processor, field.value);
        const auto block = stateOf (processor);
        ASSERT_EQ (block.getSize(), (size_t) stateBytes);

        for (const auto& field : fields)
            EXPECT_EQ (wordAt (block, field.offset), storedWord (field)) << field.name;
    }
}

TEST (PluginStateLayout, EachFieldIsReadFromItsOffset)
{
    for (bool roomSwitchOn : { true, false })
    {
        const auto fields = storedFields (roomSwitchOn);
        PlimAudioProcessor source;
        auto block = stateOf (source);
        for (const auto& field : fields)
            putWordAt (block, field.offset, storedWord (field));

        PlimAudioProcessor processor;
        processor.setStateInformation (block.getData(), (int) block.getSize());
        for (const auto& field : fields)
            EXPECT_EQ (field.get (processor), field.value) << field.name;
    }
}

namespace
{
float sendMagnitude (const std::unique_ptr<float[]>& left, const std::unique_ptr<float[]>& right, int numSamples)
{
    float loudest = 0.0f;
    for (int i = 0; i < numSamples; ++i)
        loudest = std::max ({ loudest, std::abs (left[(size_t) i]), std::abs (right[(size_t) i]) });
    return loudest;
}

// What the room and the reverb return in one block of silence: after the block the sampler's
// send buffers hold the stages' outputs.
struct Tails
{
    float room, reverb;
};

Tails tailsOfASilentBlock (PlimAudioProcessor& processor)
{
    playOneBlock (processor);
    auto& s = processor.sampler;
    // 64 samples are read, the length of the block that playOneBlock plays.
    return { sendMagnitude (s.roomSendL, s.roomSendR, 64), sendMagnitude (s.reverbSendL, s.reverbSendR, 64) };
}

// A note has played out; the room and the reverb still ring.
void ringTheRoomAndTheReverb (PlimAudioProcessor& processor)
{
    ASSERT_TRUE (waitForTheSelectedRoom (processor, 64));
    playBlock (processor, 64, true);
    // Silent blocks follow the struck note until the sampler has no active voice, up to 10000
    // blocks; the assert below fails if a voice is still active.
    for (int block = 0; block < 10000 && processor.sampler.getFirstActiveVoice() != nullptr; ++block)
        playOneBlock (processor);
    ASSERT_EQ (processor.sampler.getFirstActiveVoice(), nullptr);
}
} // namespace

// Only a switch turned from off to on empties its stage: the room's convolution forgets its
// tail, the reverb is cleared.
TEST (PluginStateSwitches, OnlyASwitchTurnedOnEmptiesItsStage)
{
    constexpr float ringing = 1.0e-5f;
    // The two thresholds lie four decades apart, so no tail can pass for both ringing and empty.
    constexpr float empty = 1.0e-9f;
    struct Case
    {
        int offset;
        bool wasOn;
        juce::int32 stored;
        bool empties;
    };
    // Offset 4616, the room switch, and 4620, the reverb switch, each take all four pairs of the
    // state before the restore and the stored value. Only the pair of off before with 1 stored
    // expects an empty stage.
    const Case cases[] = {
        { 4616, false, 1, true }, { 4616, true, 1, false }, { 4616, false, 0, false }, { 4616, true, 0, false },
        { 4620, false, 1, true }, { 4620, true, 1, false }, { 4620, false, 0, false }, { 4620, true, 0, false },
    };

    for (const auto& c : cases)
    {
        const bool isRoom = c.offset == 4616;
        PlimAudioProcessor processor;
        processor.prepareToPlay (44100.0, 64);
        processor.setRoomEnabled (isRoom && c.wasOn);
        // The switch not under test is off and stays off in the block, so it is never turned on
        // and its stage is expected to keep ringing.
        processor.reverbEnabled.store (! isRoom && c.wasOn);
        ringTheRoomAndTheReverb (processor);

        auto block = stateOf (processor);
        // Only the switch under test is patched into this processor's own state, so every other
        // field restores to what it already holds.
        writeInt (block, c.offset, c.stored);
        processor.setStateInformation (block.getData(), (int) block.getSize());

        const auto tails = tailsOfASilentBlock (processor);
        const float switched = isRoom ? tails.room : tails.reverb;
        const float other = isRoom ? tails.reverb : tails.room;
        if (c.empties)
            EXPECT_LT (switched, empty) << c.offset << " was " << c.wasOn << ", stored " << c.stored;
        else
            EXPECT_GT (switched, ringing) << c.offset << " was " << c.wasOn << ", stored " << c.stored;
        EXPECT_GT (other, ringing) << c.offset << " was " << c.wasOn << ", stored " << c.stored;
        // After the restore, the switch matches the stored value, whatever it was before.
        EXPECT_EQ ((isRoom ? processor.roomEnabled : processor.reverbEnabled).load(), c.stored != 0);
    }
}

namespace
{
// A saved state in which every field differs from the other one's.
juce::MemoryBlock stateWith (int room, int preset, bool switchesOn, float parameterValue)
{
    PlimAudioProcessor source;
    // Every parameter takes one value; with the room, preset and both switches given as well, two
    // calls with different arguments differ in every field after the pads.
    for (int index = 0; index < ParameterTable::numParameters; ++index)
        setParameter (source, index, parameterValue);
    source.setRoom (room);
    source.setReverbPreset (preset);
    source.setRoomEnabled (switchesOn);
    source.reverbEnabled.store (switchesOn);
    source.prepareToPlay (44100.0, 64);
    playOneBlock (source);
    return stateOf (source);
}

// Saves from another thread at every parameter change the restore reports, as a host may,
// and waits for the save to finish.
class SaveOnAnotherThreadAtEachChange : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor* processor, int, float) override
    {
        if (! finishedInTime)
            return;
        // The task is shared with the detached thread, so it stays alive even if this call gives
        // up waiting and returns.
        auto save = std::make_shared<std::packaged_task<juce::MemoryBlock()>> ([processor]
        {
            juce::MemoryBlock block;
            processor->getStateInformation (block);
            return block;
        });
        auto result = save->get_future();
        // Detached, so a save that never gets in fails the test instead of hanging it.
        std::thread ([save] { (*save)(); }).detach();
        // The restoring thread waits here inside the notification, so a save that cannot proceed
        // until the restore returns would never finish and is caught by the five-second limit.
        if (result.wait_for (std::chrono::seconds (5)) != std::future_status::ready)
        {
            // Once a save has timed out, later notifications skip saving, and the test reports the
            // timeout through this flag.
            finishedInTime = false;
            return;
        }
        // Each finished save replaces the last, so after the restore this holds the save taken at
        // the final notification.
        saved = result.get();
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    bool finishedInTime = true;
    juce::MemoryBlock saved;
};
} // namespace

TEST (PluginStateThreads, ASaveDuringARestoreIsAllOldOrAllNew)
{
    const auto before = stateWith (1, 2, false, 0.3f);
    // Room, preset, switches and every parameter differ between the two blocks, so a save that
    // mixed them would equal neither.
    const auto after = stateWith (4, 5, true, 0.6f);
    ASSERT_NE (before, after);

    PlimAudioProcessor processor;
    processor.setStateInformation (before.getData(), (int) before.getSize());
    ASSERT_EQ (stateOf (processor), before);

    std::atomic<bool> restoring { true };
    // 100 rounds of after then before give 200 restores while the main thread saves.
    std::thread restorer ([&]
    {
        for (int round = 0; round < 100; ++round)
            for (const auto* block : { &after, &before })
                processor.setStateInformation (block->getData(), (int) block->getSize());
        restoring.store (false);
    });

    int saves = 0, mixed = 0;
    // Saves as often as it can while the restores run; any block equal to neither state counts as
    // mixed.
    while (restoring.load())
    {
        const auto saved = stateOf (processor);
        mixed += (saved != before && saved != after) ? 1 : 0;
        ++saves;
    }
    restorer.join();
    EXPECT_EQ (mixed, 0) << "of " << saves << " saves";
}

TEST (PluginStateThreads, AHostMaySaveFromAnotherThreadWhileARestoreNotifiesIt)
{
    const auto saved = stateWith (3, 1, true, 0.45f);
    PlimAudioProcessor processor;
    SaveOnAnotherThreadAtEachChange host;
    processor.addListener (&host);
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    processor.removeListener (&host);

    EXPECT_TRUE (host.finishedInTime);
    // The save taken at the last notification must already equal the whole restored block.
    EXPECT_EQ (host.saved, saved);
}
