/*
 * Checks how SampleSource is built from a packed sample or a WAV file. fromPackedSample reads
 * frames and channels from the packed header and refers to the given bytes instead of copying
 * them. It returns null when the decoder rejects the stream. fromWavFile walks the RIFF chunks to
 * find fmt and data, and the tests pin down its fallbacks: mono when fmt is missing, zero frames
 * for unusable channel counts, and clamping to the bytes actually present.
 */
#include "engine/sampler/SampleSource.h"
#include "SamplerTestFiles.h"

#include <gtest/gtest.h>

using namespace SamplerTestFiles;

TEST (SampleSource, PackedSourceTakesFramesAndChannelsFromTheHeader)
{
    const auto file = constantSample (40, 7, 2);
    const auto source = SampleSource::fromPackedSample (file.data(), (std::uint32_t) file.size());
    ASSERT_NE (source, nullptr);
    EXPECT_TRUE (source->packed);
    // The source points at the caller's bytes, so the file must outlive the source.
    EXPECT_EQ (source->packedData, file.data());
    EXPECT_EQ (source->frames, 40);
    EXPECT_EQ (source->channels, 2);
}

TEST (SampleSource, PackedSampleThatCannotBeDecodedMakesNoSource)
{
    auto file = constantSample (40, 7);
    // Changing this single header byte to 3 makes the stream undecodable.
    file[14] = 3;
    EXPECT_EQ (SampleSource::fromPackedSample (file.data(), (std::uint32_t) file.size()), nullptr);
}

TEST (SampleSource, WavChunkWalkFindsTheSamples)
{
    const std::vector<std::int16_t> stereo { 1, -1, 2, -2, 3, -3 };
    struct Case
    {
        const char* what;
        Bytes file;
        int channels;
        int frames;
    };
    const Case cases[] = {
        { "mono", wavFile (1, { 5, 6, 7 }), 1, 3 },
        { "stereo", wavFile (2, stereo), 2, 3 },
        { "stereo with a chunk between fmt and data", wavFile (2, stereo, true), 2, 3 },
    };
    for (const auto& c : cases)
    {
        const auto source = SampleSource::fromWavFile (c.file.data(), (std::int32_t) c.file.size());
        EXPECT_FALSE (source->packed) << c.what;
        EXPECT_EQ (source->channels, c.channels) << c.what;
        ASSERT_EQ (source->frames, c.frames) << c.what;
        // pcmValue indexes interleaved samples, so index 0 is the first left sample and frames *
        // channels - 1 is the last right sample (-3 in the stereo case).
        EXPECT_EQ (source->pcmValue (0), c.channels == 1 ? 5 : 1) << c.what;
        EXPECT_EQ (source->pcmValue (c.frames * c.channels - 1), c.channels == 1 ? 7 : -3) << c.what;
    }
}

TEST (SampleSource, MalformedWavFilesNeverReachPastTheFile)
{
    const std::vector<std::int16_t> samples { 1, 2, 3, 4, 5, 6 };

    Bytes noFmt = riffHeader();
    appendChunk (noFmt, "data", pcmBody (samples));

    Bytes noData = riffHeader();
    appendChunk (noData, "fmt ", fmtChunkBody (2));

    auto dataPastTheEnd = wavFile (1, samples);
    // The data body is the last 12 bytes (6 samples of 2 bytes). Its size word sits in the 4 bytes
    // just before it and is set to 1000 here.
    putWordAt (dataPastTheEnd, dataPastTheEnd.size() - 12 - 4, 1000);

    Bytes dataBeforeFmt = riffHeader();
    appendChunk (dataBeforeFmt, "data", pcmBody (samples));
    appendChunk (dataBeforeFmt, "fmt ", fmtChunkBody (2));

    const auto noChannels = wavFile (0, samples);
    const auto fiveChannels = wavFile (5, samples);

    struct Case
    {
        const char* what;
        Bytes file;
        bool hasPcm;
        int channels;
        int frames;
    };
    const Case cases[] = {
        { "no fmt: mono", noFmt, true, 1, 6 },
        { "no data", noData, false, 2, 0 },
        { "data chunk longer than the file", dataPastTheEnd, true, 1, 6 },
        { "data before a stereo fmt", dataBeforeFmt, true, 2, 3 },
        { "channel count 0", noChannels, true, 0, 0 },
        { "five channels", fiveChannels, true, 5, 0 },
        { "RIFF header only", riffHeader(), false, 1, 0 },
    };
    for (const auto& c : cases)
    {
        const auto source = SampleSource::fromWavFile (c.file.data(), (std::int32_t) c.file.size());
        EXPECT_EQ (source->pcm != nullptr, c.hasPcm) << c.what;
        EXPECT_EQ (source->channels, c.channels) << c.what;
        EXPECT_EQ (source->frames, c.frames) << c.what;
    }
}

TEST (SampleSource, ChunkSizesThatWouldNotMoveTheWalkForwardEndIt)
{
    for (std::uint32_t badSize : { 0xfffffff8u, 0xffffffffu, 0x80000000u })
    {
        Bytes file = riffHeader();
        appendChunk (file, "JUNK", Bytes (8, 0));
        // Byte 16 is the JUNK chunk's size field. In 32-bit arithmetic, 0xfffffff8 plus an 8-byte
        // chunk header is 0. 0x80000000 is negative as a signed 32-bit value.
        putWordAt (file, 16, badSize);
        appendChunk (file, "data", pcmBody ({ 1, 2 }));
        const auto source = SampleSource::fromWavFile (file.data(), (std::int32_t) file.size());
        EXPECT_EQ (source->frames, 0) << badSize;
    }
}
