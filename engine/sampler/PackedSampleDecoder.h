#pragma once

#include "engine/sampler/BitReader.h"

#include <cstdint>

// Unpacks one PackedSample in order, a frame or a batch of frames at a time, arithmetically
// (no tables). The sample's bytes belong to the instrument archive; the decoder only points
// into them. Runs on the audio thread: no allocation, no locks.
class PackedSampleDecoder
{
public:
    static constexpr int headerBytes = 16;
    static constexpr int maxChannels = 2;

    // The 16-byte little-endian header in front of every packed sample.
    struct Header
    {
        std::uint32_t payloadBytes = 0;
        std::uint32_t frames = 0;
        std::uint16_t blockFrames = 0;
        std::uint8_t channels = 0;
        std::uint8_t bits = 0;

        static Header read (const std::uint8_t* sample) noexcept;
    };

    // True when a sample of this many bytes can be played safely: a block length above 0,
    // one or two channels, at least 2 bits of resolution, and a payload inside the file that
    // holds every bit the frames need, widths included. Checked once when a sample is loaded.
    static bool canDecode (const std::uint8_t* sample, std::uint32_t sampleBytes) noexcept;

    std::uint32_t frameCount = 0;
    const std::uint8_t* payload = nullptr;
    Header header;
    std::int32_t widths[maxChannels] = {};
    float scale = 1.0f;
    BitReader reader;

    void start (const std::uint8_t* sample) noexcept;

    // Writes one value per channel and returns the new frame count; after the last frame it
    // writes zeros and returns the frame count of the sample.
    std::uint32_t decodeFrame (float* values) noexcept { return decodeFrames (values, 1); }

    // Decodes count frames in a row, frame f's values at out[f * channels + c] (the header's
    // channel count); frames past the end of the sample come out as zeros. Returns the new
    // frame count.
    std::uint32_t decodeFrames (float* out, int count) noexcept;

    // decodeFrames for a sample of numChannels channels, so that mono and stereo samples run
    // through code of their own, whose branches and loop lengths the predictor then learns.
    template <int numChannels>
    std::uint32_t decodeFramesOf (float* out, int count) noexcept;

private:
    // Frames are unpacked in runs of at most this many, each inside one block.
    static constexpr int maxRunFrames = 32;

    int channels = 0;
    std::uint32_t framesLeftInBlock = 0;

    template <int numChannels>
    void readBlockWidths() noexcept;
    template <int numChannels>
    void decodeRun (float* out, int run) noexcept;
    template <int numChannels>
    void decodePairs (float* out, int values, std::uint64_t pairBits, int firstWidth, int secondWidth) noexcept;
    template <int numChannels>
    void decodeValueByValue (float* out, int run) noexcept;
};
