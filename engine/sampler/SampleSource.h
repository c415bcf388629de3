#pragma once

#include <cstdint>
#include <memory>

// One loaded sample: a PackedSample or 16-bit little-endian PCM from a RIFF/WAVE file. The
// bytes belong to the instrument archive, which outlives every source.
class SampleSource
{
public:
    bool packed = false;
    const std::uint8_t* packedData = nullptr;
    const std::uint8_t* pcm = nullptr;
    std::int32_t frames = 0;
    std::int32_t channels = 1;

    // A source over a packed sample of sampleBytes bytes, or null when the sample cannot be
    // decoded safely (see PackedSampleDecoder::canDecode).
    static std::unique_ptr<SampleSource> fromPackedSample (const std::uint8_t* data, std::uint32_t sampleBytes);

    // A source over a RIFF/WAVE file's "data" chunk, found by walking its chunks. Frames are
    // limited to the whole frames of the channel count that lie in the part of the chunk
    // inside the file; a channel count other than 1 or 2 leaves the source silent (0 frames).
    // A file without "data" gives no PCM and 0 frames; one without "fmt " is taken as mono.
    static std::unique_ptr<SampleSource> fromWavFile (const std::uint8_t* data, std::int32_t fileBytes);

    // The PCM value at an interleaved index, as stored (little-endian, any alignment).
    std::int16_t pcmValue (std::int32_t index) const noexcept
    {
        const std::uint8_t* p = pcm + 2 * (std::size_t) index;
        return (std::int16_t) (std::uint16_t) (p[0] | (p[1] << 8));
    }

    SampleSource() = default;
    SampleSource (const SampleSource&) = delete;
    SampleSource& operator= (const SampleSource&) = delete;
};
