/*
 * Checks the packed sample format end to end. PackedSampleEncoder builds the files, and
 * PackedSampleDecoder, once started on a file, must give back each 16-bit value v as v / 32767.
 * The decoder reads through a bit reader whose position counts bits, so the tests can check
 * exactly how much of the payload a decode consumed. decodeFrame and decodeFrames keep writing
 * zeros once the frames run out. canDecode is the check a file must pass before it is decoded.
 */
#include "engine/sampler/PackedSampleDecoder.h"
#include "SamplerTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

using namespace SamplerTestFiles;

namespace
{
// Decodes the first frames frames one call at a time into an interleaved buffer. The batch test
// uses it as the reference result.
std::vector<float> decodeAll (const Bytes& file, int frames, int channels)
{
    PackedSampleDecoder decoder;
    decoder.start (file.data());
    std::vector<float> values ((size_t) (frames * channels));
    for (int f = 0; f < frames; ++f)
        decoder.decodeFrame (values.data() + f * channels);
    return values;
}

// Builds values whose magnitudes fit in width bits and negates every third one; at width 0 every
// value is 0. Value 1 is set to the largest magnitude so the block really needs the full width,
// for example 15 at width 4.
std::vector<std::int16_t> randomSignal (int frames, int channels, int width, std::mt19937& random)
{
    const int largest = (1 << width) - 1;
    std::uniform_int_distribution<int> magnitude (0, largest);
    std::vector<std::int16_t> values;
    for (int i = 0; i < frames * channels; ++i)
        values.push_back ((std::int16_t) ((i % 3 == 0 ? -1 : 1) * magnitude (random)));
    if (width > 0)
        values[1] = (std::int16_t) largest;
    return values;
}
} // namespace

TEST (PackedSampleDecoder, WorkedExampleIsEncodedByteForByte)
{
    const Bytes expected { 'v', 'm', 'v', 'q', 2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 1, 0x10, 0xb8, 0x14 };
    EXPECT_EQ (PackedSampleEncoder::encode ({ 5, -2 }, 1, 2, 16), expected);
}

TEST (PackedSampleDecoder, WorkedExampleDecodesToItsValuesAndStopsAtBit13)
{
    const Bytes file { 'v', 'm', 'v', 'q', 2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 1, 0x10, 0xb8, 0x14 };
    ASSERT_TRUE (PackedSampleDecoder::canDecode (file.data(), (std::uint32_t) file.size()));

    PackedSampleDecoder decoder;
    decoder.start (file.data());
    float value = 0.0f;
    // decodeFrame returns the number of frames decoded so far, so 1 and then 2 here.
    EXPECT_EQ (decoder.decodeFrame (&value), 1u);
    EXPECT_EQ (value, 5.0f / 32767.0f);
    EXPECT_EQ (decoder.decodeFrame (&value), 2u);
    EXPECT_EQ (value, -2.0f / 32767.0f);
    // After the two frames the reader must stand exactly at bit 13, neither short of it nor past
    // it.
    EXPECT_EQ (decoder.reader.position, 13u);
}

TEST (PackedSampleDecoder, RandomSignalsOfEveryWidthSurviveTheRoundTrip)
{
    std::mt19937 random (7);
    for (int channels : { 1, 2 })
        for (int width = 0; width <= 16; ++width)
        {
            SCOPED_TRACE ("channels " + std::to_string (channels) + ", width " + std::to_string (width));
            const int frames = 101;
            auto signal = randomSignal (frames, channels, width, random);
            // Puts the most negative 16-bit value into the 16-bit case.
            if (width == 16)
                signal[2] = -32768;

            const auto decoded = decodeAll (PackedSampleEncoder::encode (signal, channels), frames, channels);
            for (size_t i = 0; i < signal.size(); ++i)
                ASSERT_EQ (decoded[i], (float) signal[i] / 32767.0f) << "value " << i;
        }
}

TEST (PackedSampleDecoder, MostNegativeValueDecodesJustBelowMinusOne)
{
    const auto decoded = decodeAll (PackedSampleEncoder::encode ({ -32768 }, 1), 1, 1);
    // -32768 / 32767 is about -1.00003, so the decoded value is not held at -1.
    EXPECT_EQ (decoded[0], -32768.0f / 32767.0f);
    EXPECT_LT (decoded[0], -1.0f);
}

TEST (PackedSampleDecoder, ThirtyThreeFramesReadTwoBlockHeadersButNotTheFillerFrames)
{
    // Every value has width 4, so a frame costs 5 bits and a block header 5 bits.
    const auto file = PackedSampleEncoder::encode (std::vector<std::int16_t> (33, 9), 1);
    PackedSampleDecoder decoder;
    decoder.start (file.data());

    float value = 0.0f;
    for (int f = 0; f < 33; ++f)
    {
        decoder.decodeFrame (&value);
        ASSERT_EQ (value, 9.0f / 32767.0f);
    }
    // Reads 32 full frames of the first block, then the second block's header and its one frame:
    // 165 + 10 = 175 bits. The second block's unused frames are not read.
    EXPECT_EQ (decoder.reader.position, (5u + 32u * 5u) + (5u + 1u * 5u));

    // Past the 33rd frame the call writes zero and returns the frame count, 33.
    EXPECT_EQ (decoder.decodeFrame (&value), 33u);
    EXPECT_EQ (value, 0.0f);
}

TEST (PackedSampleDecoder, AfterTheLastFrameEveryCallWritesZerosAndReturnsTheFrameCount)
{
    const auto file = constantSample (3, 1000, 2);
    PackedSampleDecoder decoder;
    decoder.start (file.data());
    float values[2];
    for (int f = 0; f < 3; ++f)
        decoder.decodeFrame (values);

    const auto position = decoder.reader.position;
    for (int call = 0; call < 3; ++call)
    {
        values[0] = values[1] = 1.0f;
        EXPECT_EQ (decoder.decodeFrame (values), 3u);
        EXPECT_EQ (values[0], 0.0f);
        EXPECT_EQ (values[1], 0.0f);
    }
    // Calls made after the end must not move the reader.
    EXPECT_EQ (decoder.reader.position, position);
}

TEST (PackedSampleDecoder, SilentBlocksCostOneBitPerFrame)
{
    const auto file = constantSample (64, 0);
    // Two 32-frame blocks, each with a 5-bit header and 32 one-bit frames, are rounded up to bytes
    // after the 16-byte header: 16 + (74 + 7) / 8 = 26 bytes.
    EXPECT_EQ (file.size(), 16u + (2u * (5u + 32u) + 7u) / 8u);
    for (float v : decodeAll (file, 64, 1))
        EXPECT_EQ (v, 0.0f);
}

TEST (PackedSampleDecoder, SamplesThatCannotBeDecodedSafelyAreRecognised)
{
    const auto good = rampSample (40);
    ASSERT_TRUE (PackedSampleDecoder::canDecode (good.data(), (std::uint32_t) good.size()));

    struct Case
    {
        const char* what;
        size_t offset;
        std::uint8_t value;
    };
    // Each case overwrites one byte of a valid file at the given offset. Its label names the check
    // that should then reject the file.
    const Case damaged[] = {
        { "block length 0", 12, 0 },
        { "no channels", 14, 0 },
        { "three channels", 14, 3 },
        { "1-bit resolution", 15, 1 },
        { "payload longer than the file", 4, 0xff },
        { "more frames than the payload holds", 8, 90 },
    };
    for (const auto& c : damaged)
    {
        auto file = good;
        // For the block-length case, bytes 12 and 13 both become 0.
        if (c.offset == 12)
            file[13] = 0;
        file[c.offset] = c.value;
        EXPECT_FALSE (PackedSampleDecoder::canDecode (file.data(), (std::uint32_t) file.size())) << c.what;
    }

    // A size one byte short of the real one, and 15 bytes, which is short of the 16-byte header,
    // must both be rejected.
    EXPECT_FALSE (PackedSampleDecoder::canDecode (good.data(), (std::uint32_t) good.size() - 1)) << "file cut short";
    EXPECT_FALSE (PackedSampleDecoder::canDecode (good.data(), 15)) << "header cut short";
}

TEST (PackedSampleDecoder, WidthsThatOverrunThePayloadAreRecognised)
{
    // One frame of width 4 (5 + 5 bits); raising the stored width to 31 needs 37 bits.
    auto file = PackedSampleEncoder::encode ({ 9 }, 1, 1);
    ASSERT_TRUE (PackedSampleDecoder::canDecode (file.data(), (std::uint32_t) file.size()));
    // ORing 0x1f into byte 16 sets the five low bits, which raises the block's width to 31.
    file[16] = (std::uint8_t) (file[16] | 0x1f);
    EXPECT_FALSE (PackedSampleDecoder::canDecode (file.data(), (std::uint32_t) file.size()));
}

TEST (PackedSampleDecoder, EverySixteenBitValueDecodesAsItsQuotient)
{
    std::vector<std::int16_t> all;
    // All 65536 values are used. Shuffling mixes large and small values within blocks, and the
    // result is decoded as 32768 stereo frames.
    for (int v = -32768; v <= 32767; ++v)
        all.push_back ((std::int16_t) v);
    std::mt19937 random (3);
    std::shuffle (all.begin(), all.end(), random);

    const auto decoded = decodeAll (PackedSampleEncoder::encode (all, 2), (int) all.size() / 2, 2);
    for (size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ (decoded[i], (float) all[i] / 32767.0f) << all[i];
}

TEST (PackedSampleDecoder, BatchesDecodeTheSameValuesAsSingleFrames)
{
    // Blocks of every width, 16 included, and batches that start and end anywhere in a block.
    std::mt19937 random (11);
    for (int channels : { 1, 2 })
    {
        std::vector<std::int16_t> signal;
        for (int block = 0; block < 40; ++block)
        {
            // Block b has width b % 17, so 40 blocks of 32 frames cover every width from 0 to 16
            // at least twice.
            const auto part = randomSignal (32, channels, block % 17, random);
            signal.insert (signal.end(), part.begin(), part.end());
        }
        const auto file = PackedSampleEncoder::encode (signal, channels);
        const int frames = (int) signal.size() / channels;
        const auto single = decodeAll (file, frames, channels);

        for (int batch : { 3, 7, 32, 45 })
        {
            SCOPED_TRACE ("channels " + std::to_string (channels) + ", batches of " + std::to_string (batch));
            PackedSampleDecoder decoder;
            decoder.start (file.data());
            // The buffer has room for one extra batch beyond the signal, so the last calls ask for
            // frames past the end, and those must come back as zeros.
            std::vector<float> batched ((size_t) ((frames + batch) * channels));
            for (int first = 0; first < frames + batch; first += batch)
                decoder.decodeFrames (batched.data() + first * channels, std::min (batch, frames + batch - first));
            for (size_t i = 0; i < single.size(); ++i)
                ASSERT_EQ (batched[i], single[i]) << i;
            for (size_t i = single.size(); i < batched.size(); ++i)
                EXPECT_EQ (batched[i], 0.0f);
        }
    }
}
