#include "engine/sampler/PackedSampleDecoder.h"

#include <algorithm>
#include <cmath>

#include <emmintrin.h>

namespace
{
std::uint32_t readLittleEndian (const std::uint8_t* p, int byteCount) noexcept
{
    std::uint32_t value = 0;
    for (int b = byteCount - 1; b >= 0; --b)
        value = (value << 8) | p[b];
    return value;
}

float scaleFor (int bits) noexcept
{
    return (float) std::ldexp (1.0, bits - 1) - 1.0f;
}

// One value from its field read most significant bit first (magnitude bits, then the sign
// bit). Signs are noise to a branch predictor, so negation is by mask (-1 when set).
float valueOf (std::uint32_t field, float scale) noexcept
{
    const auto signMask = -(std::int32_t) (field & 1u);
    const auto magnitude = (std::int32_t) (field >> 1);
    return (float) ((magnitude ^ signMask) - signMask) / scale;
}

// Four values at once, each lane computing exactly what valueOf does (the quotient, not a
// product with a reciprocal). Each lane's field fills its top width + 1 bits; fieldShift
// holds 31 - width.
__m128 valuesOf (__m128i lanes, __m128i fieldShift, __m128 scale) noexcept
{
    const auto field = _mm_srl_epi32 (lanes, fieldShift);
    const auto signMask = _mm_srai_epi32 (_mm_slli_epi32 (field, 31), 31);
    const auto magnitude = _mm_srli_epi32 (field, 1);
    const auto value = _mm_sub_epi32 (_mm_xor_si128 (magnitude, signMask), signMask);
    return _mm_div_ps (_mm_cvtepi32_ps (value), scale);
}

std::uint32_t byteSwapped (std::uint32_t x) noexcept
{
    return (x >> 24) | ((x >> 8) & 0xff00u) | ((x << 8) & 0xff0000u) | (x << 24);
}

// Two fields of at most 16 bits in one lane: the stream bits from the first field's first bit
// on, the second field starting secondOffset bits later. The bytes are ordered so that once
// each byte's bits are reversed, the first field reads from bit 31 down and the second from
// bit 15 down, most significant bit first.
std::uint32_t pairLane (std::uint64_t streamBits, int secondOffset) noexcept
{
    const auto first = (std::uint32_t) (streamBits & 0xffffu);
    const auto second = (std::uint32_t) ((streamBits >> secondOffset) & 0xffffu);
    return byteSwapped (first | (second << 16));
}

// The bits of every byte in the opposite order.
__m128i bitsOfBytesReversed (__m128i x) noexcept
{
    const auto swapped = [] (__m128i v, int shift, std::int32_t mask) {
        const auto m = _mm_set1_epi32 (mask);
        return _mm_or_si128 (_mm_and_si128 (_mm_srli_epi32 (v, shift), m), _mm_slli_epi32 (_mm_and_si128 (v, m), shift));
    };
    x = swapped (x, 1, 0x55555555);
    x = swapped (x, 2, 0x33333333);
    return swapped (x, 4, 0x0f0f0f0f);
}

// Writes the first count (at most 8) of the floats in two vectors.
void storeFloats (__m128 low, __m128 high, float* out, int count) noexcept
{
    if (count == 8)
    {
        _mm_storeu_ps (out, low);
        _mm_storeu_ps (out + 4, high);
        return;
    }

    alignas (16) float partial[8];
    _mm_store_ps (partial, low);
    _mm_store_ps (partial + 4, high);
    std::copy (partial, partial + count, out);
}
} // namespace

PackedSampleDecoder::Header PackedSampleDecoder::Header::read (const std::uint8_t* sample) noexcept
{
    Header h;
    h.payloadBytes = readLittleEndian (sample + 4, 4);
    h.frames = readLittleEndian (sample + 8, 4);
    h.blockFrames = (std::uint16_t) readLittleEndian (sample + 12, 2);
    h.channels = sample[14];
    h.bits = sample[15];
    return h;
}

bool PackedSampleDecoder::canDecode (const std::uint8_t* sample, std::uint32_t sampleBytes) noexcept
{
    if (sample == nullptr || sampleBytes < (std::uint32_t) headerBytes)
        return false;

    const auto h = Header::read (sample);
    if (h.payloadBytes > sampleBytes - (std::uint32_t) headerBytes || h.blockFrames == 0
        || h.channels == 0 || h.channels > maxChannels || h.bits < 2 || h.frames > 0x7fffffffu)
        return false;

    // Walk the block headers, counting the bits that decoding all frames consumes.
    BitReader widthReader;
    widthReader.reset (sample + headerBytes, h.payloadBytes);
    const std::uint64_t availableBits = (std::uint64_t) h.payloadBytes * 8;
    std::uint64_t neededBits = 0;

    for (std::uint32_t first = 0; first < h.frames; first += h.blockFrames)
    {
        const std::uint64_t framesInBlock = std::min<std::uint64_t> (h.blockFrames, (std::uint64_t) h.frames - first);
        std::uint64_t bitsPerFrame = 0;
        neededBits += 5u * h.channels;
        if (neededBits > availableBits)
            return false;

        for (int c = 0; c < h.channels; ++c)
            bitsPerFrame += (std::uint64_t) widthReader.readWidth() + 1;
        neededBits += framesInBlock * bitsPerFrame;
        if (neededBits > availableBits)
            return false;

        widthReader.skipBits ((std::uint64_t) h.blockFrames * bitsPerFrame);
    }
    return true;
}

void PackedSampleDecoder::start (const std::uint8_t* sample) noexcept
{
    header = Header::read (sample);
    payload = sample + headerBytes;
    reader.reset (payload, header.payloadBytes);
    frameCount = 0;
    framesLeftInBlock = 0;
    channels = std::min<int> (header.channels, maxChannels);
    scale = scaleFor (header.bits);
}

std::uint32_t PackedSampleDecoder::decodeFrames (float* out, int count) noexcept
{
    return channels == 1 ? decodeFramesOf<1> (out, count) : decodeFramesOf<maxChannels> (out, count);
}

template <int numChannels>
std::uint32_t PackedSampleDecoder::decodeFramesOf (float* out, int count) noexcept
{
    while (count > 0)
    {
        if (frameCount >= header.frames)
        {
            std::fill (out, out + count * numChannels, 0.0f);
            break;
        }

        if (framesLeftInBlock == 0)
            readBlockWidths<numChannels>();

        const auto run = (int) std::min ({ (std::uint32_t) count, framesLeftInBlock, header.frames - frameCount,
                                           (std::uint32_t) maxRunFrames });
        decodeRun<numChannels> (out, run);
        out += run * numChannels;
        count -= run;
        frameCount += (std::uint32_t) run;
        framesLeftInBlock -= (std::uint32_t) run;
    }
    return frameCount;
}

template std::uint32_t PackedSampleDecoder::decodeFramesOf<1> (float*, int) noexcept;
template std::uint32_t PackedSampleDecoder::decodeFramesOf<PackedSampleDecoder::maxChannels> (float*, int) noexcept;

template <int numChannels>
void PackedSampleDecoder::readBlockWidths() noexcept
{
    for (int c = 0; c < numChannels; ++c)
        widths[c] = reader.readWidth();
    framesLeftInBlock = header.blockFrames;
}

// Runs whose fields all fit 16 bits (every width of 16-bit audio but the one that only
// -32768 needs) are decoded two values to a lane; any other run, and a run too close to the
// end of the payload for whole-word loads, value by value.
template <int numChannels>
void PackedSampleDecoder::decodeRun (float* out, int run) noexcept
{
    std::uint64_t frameBits = 0;
    bool fieldsFitHalfLanes = true;
    for (int c = 0; c < numChannels; ++c)
    {
        frameBits += (std::uint64_t) widths[c] + 1;
        fieldsFitHalfLanes = fieldsFitHalfLanes && widths[c] < 16;
    }

    const int values = run * numChannels;
    const int pairs = (values + 1) / 2;
    const auto pairBits = frameBits * 2 / numChannels;
    if (! fieldsFitHalfLanes || ! reader.wholeWordAt (reader.position + (std::uint64_t) (pairs - 1) * pairBits))
    {
        decodeValueByValue<numChannels> (out, run);
        return;
    }

    decodePairs<numChannels> (out, values, pairBits, widths[0], widths[numChannels - 1]);
    reader.skipBits ((std::uint64_t) run * frameBits);
}

// A pair is the two channels of a stereo frame or two successive frames of a mono sample.
// Every pair sits at a fixed stride from the one before, so the pairs are gathered with
// independent loads, one per pair, and then decoded four pairs at a time.
template <int numChannels>
void PackedSampleDecoder::decodePairs (float* out, int values, std::uint64_t pairBits, int firstWidth,
                                       int secondWidth) noexcept
{
    const auto laneAt = [this, pairBits, secondOffset = firstWidth + 1] (int p) {
        return (int) pairLane (reader.wordFrom (reader.position + (std::uint64_t) p * pairBits), secondOffset);
    };
    const auto divisor = _mm_set1_ps (scale);
    const auto firstShift = _mm_cvtsi32_si128 (31 - firstWidth);
    const auto secondShift = _mm_cvtsi32_si128 (31 - secondWidth);
    const auto decodeFour = [&] (__m128i lanes, int p) {
        const auto fourPairs = bitsOfBytesReversed (lanes);
        const auto first = valuesOf (fourPairs, firstShift, divisor);
        const auto second = valuesOf (_mm_slli_epi32 (fourPairs, 16), secondShift, divisor);
        storeFloats (_mm_unpacklo_ps (first, second), _mm_unpackhi_ps (first, second), out + 2 * p,
                     std::min (8, values - 2 * p));
    };

    // Whole groups of four go straight from registers into a vector; the last pairs through
    // memory, their missing lanes zero.
    const int pairs = (values + 1) / 2;
    int p = 0;
    for (; p + 4 <= pairs; p += 4)
        decodeFour (_mm_setr_epi32 (laneAt (p), laneAt (p + 1), laneAt (p + 2), laneAt (p + 3)), p);
    if (p < pairs)
    {
        alignas (16) std::int32_t lastLanes[4] = {};
        for (int j = 0; p + j < pairs; ++j)
            lastLanes[j] = laneAt (p + j);
        decodeFour (_mm_load_si128 (reinterpret_cast<const __m128i*> (lastLanes)), p);
    }
}

template <int numChannels>
void PackedSampleDecoder::decodeValueByValue (float* out, int run) noexcept
{
    for (int f = 0; f < run; ++f)
        for (int c = 0; c < numChannels; ++c)
            out[f * numChannels + c] = valueOf (reader.readBits (widths[c] + 1), scale);
}
