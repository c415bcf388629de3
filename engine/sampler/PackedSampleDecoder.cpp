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

std::uint32_t byteSwapped (std::uint32_t x) noexcept
{
    return (x >> 24) | ((x >> 8) & 0xff00u) | ((x << 8) & 0xff0000u) | (x << 24);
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

// Four values of one channel from their raw fields: the stream bits from the value's first
// on, byte-swapped, so that reversing each byte's bits leaves them most significant bit
// first (magnitude bits, then the sign bit). Each lane computes exactly what the one-value
// reading does: the signed magnitude as a float, divided (not multiplied by a reciprocal).
__m128 decodeFour (__m128i fields, int width, __m128 divisor) noexcept
{
    const auto read = _mm_srl_epi32 (bitsOfBytesReversed (fields), _mm_cvtsi32_si128 (31 - width));
    const auto signMask = _mm_sub_epi32 (_mm_setzero_si128(), _mm_and_si128 (read, _mm_set1_epi32 (1)));
    const auto magnitude = _mm_srli_epi32 (read, 1);
    const auto value = _mm_sub_epi32 (_mm_xor_si128 (magnitude, signMask), signMask);
    return _mm_div_ps (_mm_cvtepi32_ps (value), divisor);
}

// A value's raw field as decodeFour takes it, from the stream bits from its first bit on.
std::uint32_t fieldOf (std::uint64_t streamBits) noexcept
{
    return byteSwapped ((std::uint32_t) streamBits);
}

// The fields of a run whose frames fit the reader's word and lie inside the payload: one
// load per frame.
template <int numChannels>
void gatherFrames (const BitReader& bits, std::uint64_t frameBits, const int* fieldOffsets, int run,
                   std::uint32_t (*fields)[PackedSampleDecoder::maxRunFrames]) noexcept
{
    for (int f = 0; f < run; ++f)
    {
        const auto word = bits.wordFrom (bits.position + (std::uint64_t) f * frameBits);
        for (int c = 0; c < numChannels; ++c)
            fields[c][f] = fieldOf (word >> fieldOffsets[c]);
    }
}

// The fields of any run, one read per value.
template <int numChannels>
void gatherValues (const BitReader& bits, std::uint64_t frameBits, const int* fieldOffsets, int run,
                   std::uint32_t (*fields)[PackedSampleDecoder::maxRunFrames]) noexcept
{
    for (int c = 0; c < numChannels; ++c)
        for (int f = 0; f < run; ++f)
            fields[c][f] = fieldOf (bits.bitsFrom (bits.position + (std::uint64_t) f * frameBits + (std::uint64_t) fieldOffsets[c]));
}

// One vector of four frames' values per channel as interleaved frames.
template <int numChannels>
void interleave (const __m128* values, __m128* frames) noexcept
{
    if constexpr (numChannels == 1)
    {
        frames[0] = values[0];
    }
    else
    {
        frames[0] = _mm_unpacklo_ps (values[0], values[1]);
        frames[1] = _mm_unpackhi_ps (values[0], values[1]);
    }
}

// Writes the first `count` (at most 4) of four frames.
template <int numChannels>
void storeFrames (const __m128* values, float* out, int count) noexcept
{
    __m128 frames[numChannels];
    interleave<numChannels> (values, frames);
    if (count == 4)
    {
        for (int v = 0; v < numChannels; ++v)
            _mm_storeu_ps (out + 4 * v, frames[v]);
        return;
    }

    alignas (16) float partial[4 * numChannels];
    for (int v = 0; v < numChannels; ++v)
        _mm_store_ps (partial + 4 * v, frames[v]);
    std::copy (partial, partial + count * numChannels, out);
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
    while (count > 0)
    {
        if (frameCount >= header.frames)
        {
            std::fill (out, out + count * channels, 0.0f);
            break;
        }

        if (framesLeftInBlock == 0)
            readBlockWidths();

        const auto run = (int) std::min ({ (std::uint32_t) count, framesLeftInBlock, header.frames - frameCount,
                                           (std::uint32_t) maxRunFrames });
        if (channels == 1)
            decodeRun<1> (out, run);
        else
            decodeRun<maxChannels> (out, run);
        out += run * channels;
        count -= run;
        frameCount += (std::uint32_t) run;
        framesLeftInBlock -= (std::uint32_t) run;
    }
    return frameCount;
}

void PackedSampleDecoder::readBlockWidths() noexcept
{
    for (int c = 0; c < channels; ++c)
        widths[c] = reader.readWidth();
    framesLeftInBlock = header.blockFrames;
}

// Every value of a run sits at a fixed stride from the one before, so the fields are gathered
// with independent loads and then decoded four frames at a time.
template <int numChannels>
void PackedSampleDecoder::decodeRun (float* out, int run) noexcept
{
    int fieldOffsets[numChannels];
    std::uint64_t frameBits = 0;
    for (int c = 0; c < numChannels; ++c)
    {
        fieldOffsets[c] = (int) frameBits;
        frameBits += (std::uint64_t) widths[c] + 1;
    }

    // A local copy, which the stores into the fields cannot alias.
    const BitReader bits = reader;
    alignas (16) std::uint32_t fields[numChannels][maxRunFrames];
    if (frameBits <= BitReader::bitsInWord && bits.wholeWordAt (bits.position + (std::uint64_t) (run - 1) * frameBits))
        gatherFrames<numChannels> (bits, frameBits, fieldOffsets, run, fields);
    else
        gatherValues<numChannels> (bits, frameBits, fieldOffsets, run, fields);
    for (auto& channelFields : fields)
        std::fill (channelFields + run, channelFields + ((run + 3) & ~3), 0u);

    const auto divisor = _mm_set1_ps (scale);
    for (int f = 0; f < run; f += 4)
    {
        __m128 values[numChannels];
        for (int c = 0; c < numChannels; ++c)
            values[c] = decodeFour (_mm_load_si128 (reinterpret_cast<const __m128i*> (fields[c] + f)), widths[c], divisor);
        storeFrames<numChannels> (values, out + f * numChannels, std::min (4, run - f));
    }
    reader.skipBits ((std::uint64_t) run * frameBits);
}
