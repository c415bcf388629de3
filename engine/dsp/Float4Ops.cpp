/*
 * Out-of-line Float4 helpers: interleaving per-channel samples into splat frames, 16-byte aligned
 * allocation, and spreading a stereo pair into a layout or folding a layout back into a pair.
 * spreadToLayout reads only source[0] and source[1], and writes 1, 2, 4, 5, 6 or 8 frames for
 * codes 0, 1, 3, 4, 5 and 7. downmixFromLayout reads those channels and writes two frames. Any
 * other code leaves destination as it was.
 */
#include "engine/dsp/Float4Ops.h"

#include <xmmintrin.h>

#include <limits>

void interleaveSplat (const float* const* channels, int channelCount, int sampleCount, Float4* destination) noexcept
{
    // The order is sample-major: with two channels, sample 3 of channel 1 lands at 3 * 2 + 1 = 7,
    // so destination needs sampleCount * channelCount frames.
    for (int i = 0; i < sampleCount; ++i)
        for (int c = 0; c < channelCount; ++c)
            destination[i * channelCount + c] = splat (channels[c][i]);
}

Float4* allocFloat4 (std::size_t count) noexcept
{
    // If count times 16 would wrap past the size_t maximum, the call returns null instead of a
    // block that is too small.
    if (count > std::numeric_limits<std::size_t>::max() / sizeof (Float4))
        return nullptr;

    return static_cast<Float4*> (allocAligned (count * sizeof (Float4)));
}

void* allocAligned (std::size_t bytes) noexcept
{
    // Alignment 16 matches alignof(Float4); such blocks go back through _mm_free, which
    // freeAligned calls.
    return _mm_malloc (bytes, 16);
}

void freeAligned (void* block) noexcept
{
    if (block != nullptr)
        _mm_free (block);
}

namespace
{
// Front pair leaning towards the middle, then the centre channel.
void spreadFrontAndCentre (Float4 left, Float4 right, Float4* destination) noexcept
{
    // Each front side ends as three quarters of its own input plus a quarter of the other: left 1
    // and right 0 give 0.75 and 0.25, with a centre of 0.5.
    const Float4 mid = (left + right) * float4Half;
    destination[0] = left * float4Half + mid * float4Half;
    destination[1] = right * float4Half + mid * float4Half;
    destination[2] = mid;
}

// 5.1: front and centre, the middle on the low-frequency channel, the pair on the surrounds.
void spreadFiveOne (Float4 left, Float4 right, Float4* destination) noexcept
{
    spreadFrontAndCentre (left, right, destination);
    destination[3] = (left + right) * float4Half;
    destination[4] = left;
    destination[5] = right;
}
} // namespace

void spreadToLayout (const Float4* source, Float4* destination, int layoutCode) noexcept
{
    const Float4 left = source[0];
    const Float4 right = source[1];

    switch (layoutCode)
    {
        case 0:
            // One channel: the left input at -3 dB; the right input is not read.
            destination[0] = left * float4Point707;
            break;

        case 1:
            destination[0] = left;
            destination[1] = right;
            break;

        // Quad: left 1 and right 0 give fronts of 0.75 and 0.25 and rears of 1 and 0.
        case 3:
        {
            const Float4 quarterSum = (left + right) * float4Quarter;
            destination[0] = left * float4Half + quarterSum;
            destination[1] = right * float4Half + quarterSum;
            destination[2] = left;
            destination[3] = right;
            break;
        }

        case 4:
            spreadFrontAndCentre (left, right, destination);
            destination[3] = left;
            destination[4] = right;
            break;

        case 5:
            spreadFiveOne (left, right, destination);
            break;

        case 7:
            spreadFiveOne (left, right, destination);
            destination[6] = left * float4Point707;
            destination[7] = right * float4Point707;
            break;

        default:
            break;
    }
}

void downmixFromLayout (const Float4* source, Float4* destination, int layoutCode) noexcept
{
    switch (layoutCode)
    {
        case 0:
            destination[0] = source[0] * float4Point707;
            destination[1] = source[0] * float4Point707;
            break;

        case 1:
            destination[0] = source[0];
            destination[1] = source[1];
            break;

        case 3:
            destination[0] = (source[2] + source[0]) * float4Half;
            destination[1] = (source[3] + source[1]) * float4Half;
            break;

        case 4:
            // The surround and centre at 0.707 are added to the front side, so with every channel
            // at 1 a side reaches about 2.414.
            destination[0] = (source[3] + source[2]) * float4Point707 + source[0];
            destination[1] = (source[4] + source[2]) * float4Point707 + source[1];
            break;

        case 5:
            // Channel 3, where spreadToLayout puts the middle for the low-frequency channel, is
            // not read.
            destination[0] = (source[4] + source[2]) * float4Point707 + source[0];
            destination[1] = (source[5] + source[2]) * float4Point707 + source[1];
            break;

        case 7:
            // Surround, centre and back side are added at half each; channel 3 is again not read.
            destination[0] = ((source[4] + source[2]) + source[6]) * float4Half + source[0];
            destination[1] = ((source[5] + source[2]) + source[7]) * float4Half + source[1];
            break;

        default:
            break;
    }
}
