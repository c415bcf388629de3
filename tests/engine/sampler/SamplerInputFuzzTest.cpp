// Random and damaged inputs for everything that reads the instrument's files: the packed-sample
// decoder, the archive reader and the instrument builder. Each loop is seeded and bounded, so
// a failure repeats; in a sanitizer build a read outside an input or undefined behaviour stops
// the run.

#include "engine/sampler/InstrumentBuilder.h"
#include "engine/sampler/PackedSampleDecoder.h"
#include "engine/sampler/QVUnarchiver.h"
#include "SamplerTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>

using namespace SamplerTestFiles;

namespace
{
// Changes a valid input a little or a lot: bit flips, bytes and words set to values that sit
// on the edges of their fields, cuts, extensions, insertions and removals.
class InputMutator
{
public:
    explicit InputMutator (std::uint32_t seed) : random (seed) {}

    int below (int limit) { return std::uniform_int_distribution<int> (0, limit - 1) (random); }

    std::uint8_t anyByte() { return (std::uint8_t) below (256); }

    Bytes randomBytes (int maxLength)
    {
        Bytes bytes ((size_t) below (maxLength + 1));
        for (auto& b : bytes)
            b = anyByte();
        return bytes;
    }

    Bytes mutated (Bytes bytes)
    {
        const int edits = 1 + below (4);
        for (int e = 0; e < edits; ++e)
            edit (bytes);
        return bytes;
    }

private:
    std::mt19937 random;

    void edit (Bytes& bytes)
    {
        const size_t at = bytes.empty() ? 0 : (size_t) below ((int) bytes.size());
        switch (below (bytes.empty() ? 1 : 7))
        {
            case 0: bytes.insert (bytes.begin() + (std::ptrdiff_t) at, (size_t) (1 + below (16)), anyByte()); break;
            case 1: bytes[at] = (std::uint8_t) (bytes[at] ^ (1u << below (8))); break;
            case 2: bytes[at] = anyByte(); break;
            case 3: bytes.resize (at); break;
            case 4: bytes.erase (bytes.begin() + (std::ptrdiff_t) at, bytes.begin() + (std::ptrdiff_t) std::min (bytes.size(), at + (size_t) (1 + below (16)))); break;
            case 5: setWord (bytes, at & ~(size_t) 3, edgeWord (bytes.size())); break;
            default: setWord (bytes, at, edgeWord (bytes.size())); break;
        }
    }

    std::uint32_t edgeWord (size_t length)
    {
        const std::uint32_t words[] = { 0u, 1u, 2u, 31u, 32u, 33u, 0x7fu, 0x80u, 0xffu, 0x100u, 0xffffu, 0x10000u,
                                        0x7fffffffu, 0x80000000u, 0xfffffffeu, 0xffffffffu, (std::uint32_t) length,
                                        (std::uint32_t) length + 1u, (std::uint32_t) length - 16u, (std::uint32_t) random() };
        return words[below ((int) std::size (words))];
    }

    static void setWord (Bytes& bytes, size_t at, std::uint32_t word)
    {
        for (size_t b = 0; b < 4 && at + b < bytes.size(); ++b)
            bytes[at + b] = (std::uint8_t) (word >> (8 * b));
    }
};

// A copy of exactly the input's size, so that a sanitizer sees any read past its end.
std::unique_ptr<std::uint8_t[]> exactCopy (const Bytes& bytes)
{
    std::unique_ptr<std::uint8_t[]> copy (new std::uint8_t[std::max<size_t> (bytes.size(), 1)]);
    std::copy (bytes.begin(), bytes.end(), copy.get());
    return copy;
}

Bytes randomPackedSample (InputMutator& mutator)
{
    const int channels = 1 + mutator.below (2);
    const int frames = mutator.below (200);
    const int blockFrames = std::array<int, 5> { 1, 2, 7, 32, 64 }[(size_t) mutator.below (5)];
    const int loudest = 1 << mutator.below (16);
    std::vector<std::int16_t> values;
    for (int i = 0; i < frames * channels; ++i)
        values.push_back ((std::int16_t) (mutator.below (2 * loudest) - loudest));
    return PackedSampleEncoder::encode (values, channels, blockFrames, 2 + mutator.below (30));
}

bool allFinite (const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (! std::isfinite (values[i]))
            return false;
    return true;
}

// Plays every pad at a soft, a middle and a full velocity to its end, or for a bounded time.
bool everyPadPlaysFiniteAudio (QVSampler& sampler)
{
    constexpr int blockFrames = 512;
    constexpr int blocksPerNote = 24;
    for (int pad = 0; pad < 12; ++pad)
        for (int velocity : { 1, 64, 127 })
        {
            sampler.prepare (44100.0f);
            sampler.noteOn (pad, velocity, velocity % 7);
            for (int block = 0; block < blocksPerNote && sampler.getFirstActiveVoice() != nullptr; ++block)
            {
                sampler.renderBlock (blockFrames);
                for (const float* signal : { sampler.busBuffers[0].get(), sampler.roomSendL.get(), sampler.reverbSendR.get() })
                    if (! allFinite (signal, signal == sampler.busBuffers[0].get() ? 2 * blockFrames : blockFrames))
                        return false;
            }
        }
    return true;
}
} // namespace

TEST (SamplerInputFuzz, AcceptedPackedSamplesDecodeInsideThemAndAlikeInAnyBatches)
{
    InputMutator mutator (0x5eed0001);
    constexpr int rounds = 10000;
    int accepted = 0;
    for (int round = 0; round < rounds; ++round)
    {
        const Bytes input = round % 10 == 0 ? mutator.randomBytes (64) : mutator.mutated (randomPackedSample (mutator));
        const auto sample = exactCopy (input);
        if (! PackedSampleDecoder::canDecode (sample.get(), (std::uint32_t) input.size()))
            continue;
        ++accepted;

        // Batches of changing size, running on past the last frame, must decode what single
        // frames do, however damaged the stream.
        PackedSampleDecoder batches, singles;
        batches.start (sample.get());
        singles.start (sample.get());
        const auto frames = batches.header.frames;
        const int channels = batches.header.channels;
        float values[2 * 40], single[2];
        while (batches.frameCount < frames || mutator.below (4) != 0)
        {
            const int batch = 1 + mutator.below (40);
            const auto before = batches.frameCount;
            batches.decodeFrames (values, batch);
            ASSERT_EQ (batches.frameCount, std::min<std::uint64_t> (frames, (std::uint64_t) before + (std::uint64_t) batch)) << "round " << round;
            for (int f = 0; f < batch; ++f)
            {
                singles.decodeFrame (single);
                for (int c = 0; c < channels; ++c)
                {
                    ASSERT_TRUE (std::isfinite (values[f * channels + c])) << "round " << round;
                    ASSERT_EQ (values[f * channels + c], single[c]) << "round " << round << ", frame " << before + (std::uint32_t) f;
                }
            }
        }
    }
    // The mutations must leave many samples playable, or the loop tests little.
    EXPECT_GT (accepted, rounds / 10);
}

TEST (SamplerInputFuzz, ArchivesAreNeverReadOutsideTheirCopy)
{
    InputMutator mutator (0x5eed0002);
    const char* names[] = { "instrument.json", "S_A01.mpk", "S_A02.mpk", "x", "S_LONGER_NAME_OF_A_SAMPLE17.wav" };
    constexpr int rounds = 8000;
    int opened = 0;
    for (int round = 0; round < rounds; ++round)
    {
        std::vector<std::pair<std::string, Bytes>> files;
        for (int f = mutator.below ((int) std::size (names)); f < (int) std::size (names); f += 1 + mutator.below (2))
            files.push_back ({ names[f], mutator.randomBytes (40) });
        const Bytes input = round % 10 == 0 ? mutator.randomBytes (200) : mutator.mutated (archiveOf (files));
        const auto archive = exactCopy (input);

        QVUnarchiver reader (nullptr);
        if (! reader.openArchive (archive.get(), input.size()))
            continue;
        ++opened;

        for (const char* name : names)
        {
            std::uint32_t size = 0;
            if (const std::uint8_t* data = reader.findFile (name, size))
            {
                // Touch every byte the reader hands out.
                unsigned sum = 0;
                for (std::uint32_t i = 0; i < size; ++i)
                    sum += data[i];
                EXPECT_LE (sum, 255u * size);
            }
        }
    }
    EXPECT_GT (opened, rounds / 3);
}

TEST (SamplerInputFuzz, InstrumentDescriptionsOnlyEverBuildPadsThatPlayFiniteAudio)
{
    InputMutator mutator (0x5eed0003);
    // Values dropped in place of a member's value: numbers no slot or range can hold, other
    // JSON types, and nothing.
    const char* oddValues[] = { "-1e30", "1e30", "1e300", "-1e300", "4294967296", "-1", "128", "0.5", "-0", "1e-320",
                                "123456789012345678901234567890", "true", "null", "\"7\"", "[]", "{}", "[1, 2]", "\"\"" };
    const char* members[] = { "midi_key", "overlap", "qvpcm", "samples", "filter", "path", "playmode", "keysets" };

    // One builder for every round, as each build starts from what the one before left.
    QVSampler sampler;
    InstrumentBuilder builder (sampler);
    constexpr int rounds = 1500;
    int packedLoaded = 0, wavLoaded = 0;
    for (int round = 0; round < rounds; ++round)
    {
        std::string json = "{ \"keysets\": [ { \"path\": \"S_A\", \"midi_key\": 0, \"overlap\": 4, \"playmode\": \"roundrobin\" },"
                           " { \"path\": \"W/S_W\", \"midi_key\": 1, \"qvpcm\": false, \"overlap\": 1.5 },"
                           " { \"path\": \"S_A\", \"midi_key\": 2, \"samples\": [\"S_A02\", \"S_A01\"],"
                           " \"filter\": { \"lp_freq\": 8000, \"lp_q\": 0.7 } } ] }";
        // Replace one member's value, up to the next comma or closing bracket.
        const std::string key = std::string ("\"") + members[mutator.below ((int) std::size (members))] + "\": ";
        const auto at = json.find (key);
        if (at != std::string::npos && mutator.below (2) == 0)
        {
            const auto valueStart = at + key.size();
            const auto valueEnd = json.find_first_of (",}", valueStart);
            json.replace (valueStart, valueEnd - valueStart, oddValues[mutator.below ((int) std::size (oddValues))]);
        }

        Bytes description = textFile (json);
        if (mutator.below (3) == 0)
            description = mutator.mutated (description);

        std::vector<std::pair<std::string, Bytes>> files { { "instrument.json", description } };
        for (int j = 1; j <= 3; ++j)
        {
            Bytes packed = randomPackedSample (mutator);
            Bytes wav = wavFile (1 + mutator.below (2), { 100, -200, 300, -400, 500, -600 }, mutator.below (2) == 0);
            files.push_back ({ "S_A0" + std::to_string (j) + ".mpk", mutator.below (3) == 0 ? mutator.mutated (packed) : packed });
            files.push_back ({ "S_W0" + std::to_string (j) + ".wav", mutator.below (3) == 0 ? mutator.mutated (wav) : wav });
        }
        Bytes input = archiveOf (files);
        if (mutator.below (4) == 0)
            input = mutator.mutated (input);
        const auto archive = exactCopy (input);

        builder.buildFromArchive (archive.get(), input.size());
        ASSERT_TRUE (everyPadPlaysFiniteAudio (sampler)) << "round " << round << ": " << json;
        for (const auto& source : sampler.samples)
            ++(source->packed ? packedLoaded : wavLoaded);
    }
    EXPECT_GT (packedLoaded, rounds);
    EXPECT_GT (wavLoaded, rounds / 2);
}
