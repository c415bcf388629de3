/*
 * Builds SampleSource views that point into archive bytes without copying them: a packed sample is
 * taken only after PackedSampleDecoder::canDecode accepts it, and a WAVE file is walked chunk by
 * chunk for its channel count and its data chunk. The frame count is then cut to the whole frames
 * that really lie inside the file.
 */
#include "engine/sampler/SampleSource.h"

#include "engine/sampler/PackedSampleDecoder.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::int64_t riffHeaderBytes = 12;
constexpr std::int64_t chunkHeaderBytes = 8;

// Assembles the four bytes as little-endian one byte at a time, so any alignment and any host byte
// order give the same value.
std::int32_t readInt32 (const std::uint8_t* p) noexcept
{
    return (std::int32_t) ((std::uint32_t) p[0] | ((std::uint32_t) p[1] << 8) | ((std::uint32_t) p[2] << 16) | ((std::uint32_t) p[3] << 24));
}

std::int16_t readInt16 (const std::uint8_t* p) noexcept
{
    return (std::int16_t) (std::uint16_t) (p[0] | (p[1] << 8));
}
} // namespace

std::unique_ptr<SampleSource> SampleSource::fromPackedSample (const std::uint8_t* data, std::uint32_t sampleBytes)
{
    if (! PackedSampleDecoder::canDecode (data, sampleBytes))
        return nullptr;

    const auto header = PackedSampleDecoder::Header::read (data);
    auto source = std::make_unique<SampleSource>();
    source->packed = true;
    source->packedData = data;
    source->frames = (std::int32_t) header.frames;
    source->channels = header.channels;
    return source;
}

std::unique_ptr<SampleSource> SampleSource::fromWavFile (const std::uint8_t* data, std::int32_t fileBytes)
{
    auto source = std::make_unique<SampleSource>();
    // A null pointer counts as an empty file, so the walk below never runs and the source keeps no
    // PCM and 0 frames.
    const std::int64_t size = data == nullptr ? 0 : fileBytes;
    std::int64_t dataChunkBytes = 0;

    // Every chunk moves the walk at least one chunk header forward, so it always ends.
    for (std::int64_t o = riffHeaderBytes; o + 12 < size;)
    {
        const std::uint8_t* chunk = data + o;
        const std::int32_t chunkSize = readInt32 (chunk + 4);

        if (std::memcmp (chunk, "fmt ", 4) == 0)
            source->channels = readInt16 (chunk + 10);

        if (std::memcmp (chunk, "data", 4) == 0)
        {
            source->pcm = chunk + chunkHeaderBytes;
            // Two channels and a chunk size of 4000 give 4000 / 2 / 2 = 1000 frames here, before
            // the final clamp.
            source->frames = source->channels > 0 ? (chunkSize / source->channels) / 2 : 0;
            // Only the part of the chunk inside the file counts, and a negative size counts as 0.
            dataChunkBytes = std::clamp<std::int64_t> (chunkSize, 0, size - (o + chunkHeaderBytes));
        }

        if (chunkSize < 0)
            break;
        o += chunkSize + chunkHeaderBytes;
    }

    const bool playableLayout = source->channels == 1 || source->channels == 2;
    const std::int64_t framesInFile = playableLayout ? dataChunkBytes / (2 * source->channels) : 0;
    // If those 1000 stereo frames have only 2400 bytes in the file, framesInFile is 2400 / 4 =
    // 600, so frames becomes 600.
    source->frames = (std::int32_t) std::clamp<std::int64_t> (source->frames, 0, framesInFile);
    return source;
}
