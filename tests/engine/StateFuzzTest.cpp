/*
 * Fuzzes state restoring. A realistic saved block is damaged in two ways: field by field, with
 * each 32-bit word set to extreme bit patterns, and at random, through random bytes, truncations,
 * extensions and bit flips. Each damaged block is restored into one prepared processor. The pads
 * must then play finite audio, and the block saved next must pass malformation and save unchanged
 * after a second restore. Failures are counted and the first eight are described in TearDown
 * together with the seed; after a failure the processor is rebuilt.
 */
#include "engine/PlimAudioProcessor.h"
#include "support/isFinite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Size of a well-formed saved block, as malformation requires.
constexpr int stateBytes = 4652;
// One 32-bit word per pad for 128 pads.
constexpr int padRowBytes = 128 * 4;
// Layout: the pad rows, then four words at roomOffset (room, character and two switches), then
// master parameters as floats up to stateBytes.
constexpr int roomOffset = QVSampler::padStateBytes;
constexpr int masterOffset = roomOffset + 16;
constexpr int blockSize = 64;
// Fixed seed, printed with failures so a run can be reproduced.
constexpr unsigned fuzzSeed = 0x504c494d;
constexpr int casesPerMutation = 250;
constexpr int failuresShown = 8;

// Reads a little-endian word at any byte offset; memcpy avoids unaligned access.
juce::uint32 wordAt (const juce::MemoryBlock& block, int offset)
{
    juce::uint32 word;
    std::memcpy (&word, static_cast<const char*> (block.getData()) + offset, sizeof (word));
    return juce::ByteOrder::swapIfBigEndian (word);
}

// Reinterprets the word's bits as a float.
float floatAt (const juce::MemoryBlock& block, int offset)
{
    const auto word = wordAt (block, offset);
    float value;
    std::memcpy (&value, &word, sizeof (value));
    return value;
}

void setWordAt (juce::MemoryBlock& block, int offset, juce::uint32 word)
{
    word = juce::ByteOrder::swapIfBigEndian (word);
    std::memcpy (static_cast<char*> (block.getData()) + offset, &word, sizeof (word));
}

// What is wrong with a saved block, or empty when it is well formed.
std::string malformation (const juce::MemoryBlock& saved)
{
    // Checks in order: the size, room 0-4 and character 0-5, both switches at most 1, master
    // values in [0, 1], then finite pad values.
    if (saved.getSize() != (size_t) stateBytes)
        return "saved " + std::to_string (saved.getSize()) + " bytes";
    const auto room = (juce::int32) wordAt (saved, roomOffset);
    const auto character = (juce::int32) wordAt (saved, roomOffset + 4);
    if (room < 0 || room > 4 || character < 0 || character > 5)
        return "saved room " + std::to_string (room) + ", character " + std::to_string (character);
    for (int offset : { roomOffset + 8, roomOffset + 12 })
        if (wordAt (saved, offset) > 1)
            return "saved switch at " + std::to_string (offset) + " is " + std::to_string (wordAt (saved, offset));
    // Written as a negated range test so that NaN, which fails every comparison, is rejected.
    for (int offset = masterOffset; offset < stateBytes; offset += 4)
        if (! (floatAt (saved, offset) >= 0.0f && floatAt (saved, offset) <= 1.0f))
            return "saved parameter at " + std::to_string (offset) + " is " + std::to_string (floatAt (saved, offset));
    // Starts at padRowBytes, so the first pad row is not checked for finite values.
    for (int offset = padRowBytes; offset < QVSampler::padStateBytes; offset += 4)
        if (! std::isfinite (floatAt (saved, offset)))
            return "saved pad value at " + std::to_string (offset) + " is not finite";
    return {};
}

// Bit patterns that damaged or hostile blocks carry: NaNs, infinities, the largest finite
// values, denormals, and integers read as floats (and floats read as integers).
struct NamedWord
{
    const char* name;
    juce::uint32 word;
};

// Each name labels its word in failure descriptions.
const NamedWord extremeWords[] = {
    { "quiet NaN", 0x7fc00000u },    { "signalling NaN", 0x7f800001u }, { "negative NaN", 0xffc00000u },
    { "+inf", 0x7f800000u },         { "-inf", 0xff800000u },          { "+FLT_MAX", 0x7f7fffffu },
    { "-FLT_MAX", 0xff7fffffu },     { "smallest denormal", 0x00000001u }, { "largest denormal", 0x007fffffu },
    { "negative denormal", 0x80000001u }, { "integer -1", 0xffffffffu },  { "integer 3", 3u },
    { "integer 7", 7u },             { "integer 65537", 65537u },       { "INT_MAX", 0x7fffffffu },
    { "INT_MIN", 0x80000000u },
};

// Restores damaged blocks one after another into one prepared processor. After each restore
// every pad must play finite audio at the softest and loudest velocity, and the block then
// saved must be well formed and restore to itself.
class StateFuzz : public ::testing::Test
{
protected:
    // The processor must exist before realisticState uses it.
    void SetUp() override
    {
        startProcessor();
        realBlock = realisticState();
    }

    void check (const juce::MemoryBlock& block, const std::string& description)
    {
        const auto problem = problemAfterRestoring (block);
        if (problem.empty())
            return;
        // Only the first failuresShown descriptions are kept, but every failure is counted.
        if ((int) failures.size() < failuresShown)
            failures.push_back (description + ": " + problem);
        ++failureCount;
        // Noise left in the reverb or filters would fail every later case too.
        startProcessor();
    }

    // A single expectation per test reports the total and the first failures.
    void TearDown() override
    {
        std::ostringstream shown;
        for (const auto& failure : failures)
            shown << "\n  " << failure;
        EXPECT_EQ (failureCount, 0) << "seed " << fuzzSeed << ", first failures:" << shown.str();
    }

    juce::MemoryBlock realBlock;
    // One generator shared by all mutations, so each case depends on every draw made before it.
    std::mt19937 random { fuzzSeed };

private:
    std::unique_ptr<PlimAudioProcessor> processor;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer notes;
    // Empty MIDI, used for the block after the notes.
    juce::MidiBuffer silence;
    std::vector<std::string> failures;
    int failureCount = 0;

    // Builds a fresh processor at 44.1 kHz; the notes strike keys 48-59 at velocity 1 on frame 0
    // and keys 60-71 at velocity 127 on frame 1.
    void startProcessor()
    {
        processor = std::make_unique<PlimAudioProcessor>();
        processor->prepareToPlay (44100.0, blockSize);
        notes.clear();
        for (int pad = 0; pad < 12; ++pad)
        {
            notes.addEvent (juce::MidiMessage::noteOn (1, 48 + pad, (juce::uint8) 1), 0);
            notes.addEvent (juce::MidiMessage::noteOn (1, 60 + pad, (juce::uint8) 127), 1);
        }
    }

    // The factory pads after a block has played them, another room and character, both
    // switches on.
    juce::MemoryBlock realisticState()
    {
        // Room 3 and preset 5 are set and played before the block is saved.
        processor->setRoom (3);
        processor->setReverbPreset (5);
        playsFinite();

        juce::MemoryBlock block;
        processor->getStateInformation (block);
        // Both switch words are set to 1 straight in the saved bytes.
        setWordAt (block, roomOffset + 8, 1);
        setWordAt (block, roomOffset + 12, 1);
        return block;
    }

    bool playsFinite()
    {
        // Every voice free, so none of the notes below is cut by another.
        processor->sampler.prepare (44100.0f);
        processor->processBlock (buffer, notes);
        const bool struckFinite = isFinite (buffer);
        // A second block without new notes checks the ringing tail as well.
        processor->processBlock (buffer, silence);
        return struckFinite && isFinite (buffer);
    }

    std::string problemAfterRestoring (const juce::MemoryBlock& block)
    {
        // The block may be empty, truncated or too long; its size is passed as is.
        processor->setStateInformation (block.getData(), (int) block.getSize());
        if (! playsFinite())
            return "the pads play non-finite audio";

        juce::MemoryBlock saved;
        processor->getStateInformation (saved);
        if (auto problem = malformation (saved); ! problem.empty())
            return problem;

        // Restoring the re-saved block and saving again must give identical bytes.
        processor->setStateInformation (saved.getData(), (int) saved.getSize());
        juce::MemoryBlock savedAgain;
        processor->getStateInformation (savedAgain);
        return savedAgain == saved ? std::string() : "the saved block does not restore to itself";
    }
};

// The 32-bit fields to damage together: each field of the twelve pads that play, each field
// after the pads, and per pad row the fields of all pads that no note reaches (they are only
// stored and restored).
struct FieldGroup
{
    std::string name;
    std::vector<int> offsets;
};

std::vector<FieldGroup> fieldGroups()
{
    constexpr int playedPads = 12;
    std::vector<FieldGroup> groups;
    // Each pad row yields 12 single-pad groups plus one group holding the 116 offsets of pads
    // 12-127.
    for (int row = 0; row < QVSampler::padStateBytes / padRowBytes; ++row)
    {
        FieldGroup unplayed { "row " + std::to_string (row) + " of pads 12-127", {} };
        for (int pad = 0; pad < padRowBytes / 4; ++pad)
        {
            const int offset = row * padRowBytes + 4 * pad;
            if (pad < playedPads)
                groups.push_back ({ "row " + std::to_string (row) + " of pad " + std::to_string (pad), { offset } });
            else
                unplayed.offsets.push_back (offset);
        }
        groups.push_back (unplayed);
    }
    // One group for each word from roomOffset to the end.
    for (int offset = roomOffset; offset < stateBytes; offset += 4)
        groups.push_back ({ "field at byte " + std::to_string (offset), { offset } });
    return groups;
}
} // namespace

TEST_F (StateFuzz, EveryFieldTakesEveryExtremeValue)
{
    for (const auto& group : fieldGroups())
        for (const auto& extreme : extremeWords)
        {
            // A fresh copy of realBlock for each case, so damage never accumulates.
            auto block = realBlock;
            for (int offset : group.offsets)
                setWordAt (block, offset, extreme.word);
            check (block, std::string (extreme.name) + " in " + group.name);
        }
}

TEST_F (StateFuzz, RandomBlocksTruncationsExtensionsAndBitFlips)
{
    // Overwrites every byte from the given position on with a uniform value 0-255.
    auto randomBytes = [this] (juce::MemoryBlock& block, size_t from) {
        for (size_t i = from; i < block.getSize(); ++i)
            block[i] = (char) std::uniform_int_distribution<int> (0, 255) (random);
    };
    // Uniform over 0..maximum, both ends included.
    auto upTo = [this] (int maximum) { return std::uniform_int_distribution<int> (0, maximum) (random); };

    struct Mutation
    {
        const char* name;
        std::function<juce::MemoryBlock()> make;
    };
    const Mutation mutations[] = {
        { "random bytes", [&] {
             // Sizes from 0 up to twice a real block.
             juce::MemoryBlock block ((size_t) upTo (2 * stateBytes));
             randomBytes (block, 0);
             return block;
         } },
        { "truncation", [&] { return juce::MemoryBlock (realBlock.getData(), (size_t) upTo (stateBytes - 1)); } },
        { "extension", [&] {
             auto block = realBlock;
             // At least one byte longer than a real block; randomBytes then fills every byte past
             // stateBytes.
             block.setSize ((size_t) (stateBytes + 1 + upTo (stateBytes)));
             randomBytes (block, (size_t) stateBytes);
             return block;
         } },
        { "bit flips", [&] {
             auto block = realBlock;
             // 1 to 16 flips; the same bit can be drawn twice, which undoes it.
             for (int flips = 1 + upTo (15); flips > 0; --flips)
             {
                 const int bit = upTo (8 * stateBytes - 1);
                 // bit / 8 picks the byte and bit % 8 the bit within it.
                 block[(size_t) (bit / 8)] = (char) (block[(size_t) (bit / 8)] ^ (1 << (bit % 8)));
             }
             return block;
         } },
    };

    // 4 mutations × 250 cases = 1000 restores.
    for (const auto& mutation : mutations)
        for (int n = 0; n < casesPerMutation; ++n)
            check (mutation.make(), std::string (mutation.name) + " case " + std::to_string (n));
}
