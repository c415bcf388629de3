#pragma once

#include "engine/dsp/Float4.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Lane-wise operations on Float4. Everything a per-sample loop calls is inline here; every
// lane computes in single precision in exactly the order written, with no fused multiply-add,
// so results are the same on every build. Conditions are lane masks, never branches.

// A splat usable in constant initialisation, so constants exist before any code runs.
constexpr Float4 constantSplat (float x) noexcept { return Float4 { __m128 { x, x, x, x } }; }

// Process-wide constant splats.
inline constexpr Float4 float4Zero = constantSplat (0.0f);
inline constexpr Float4 float4One = constantSplat (1.0f);
inline constexpr Float4 float4Half = constantSplat (0.5f);
inline constexpr Float4 float4Quarter = constantSplat (0.25f);
inline constexpr Float4 float4Point707 = constantSplat (0.707f);

inline Float4 splat (float x) noexcept { return { _mm_set1_ps (x) }; }
inline Float4 make4 (float a, float b, float c, float d) noexcept { return { _mm_setr_ps (a, b, c, d) }; }

//==============================================================================
inline Float4 operator+ (Float4 a, Float4 b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
inline Float4 operator- (Float4 a, Float4 b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
inline Float4 operator* (Float4 a, Float4 b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }
inline Float4 operator/ (Float4 a, Float4 b) noexcept { return { _mm_div_ps (a.v, b.v) }; }

inline Float4 operator+ (Float4 a, float b) noexcept { return a + splat (b); }
inline Float4 operator- (Float4 a, float b) noexcept { return a - splat (b); }
inline Float4 operator* (Float4 a, float b) noexcept { return a * splat (b); }
inline Float4 operator/ (Float4 a, float b) noexcept { return a / splat (b); }
inline Float4 operator+ (float a, Float4 b) noexcept { return splat (a) + b; }
inline Float4 operator- (float a, Float4 b) noexcept { return splat (a) - b; }
inline Float4 operator* (float a, Float4 b) noexcept { return splat (a) * b; }
inline Float4 operator/ (float a, Float4 b) noexcept { return splat (a) / b; }

// 0 - a, so a zero lane gives +0 (not a sign flip).
inline Float4 operator- (Float4 a) noexcept { return float4Zero - a; }

inline Float4& operator+= (Float4& a, Float4 b) noexcept { return a = a + b; }
inline Float4& operator*= (Float4& a, Float4 b) noexcept { return a = a * b; }

// a * b + c as a rounded product followed by a rounded sum.
inline Float4 madd4 (Float4 a, Float4 b, Float4 c) noexcept { return a * b + c; }

inline Float4 sqrt4 (Float4 a) noexcept { return { _mm_sqrt_ps (a.v) }; }

// Lanes that are NaN in either argument give b's lane.
inline Float4 min4 (Float4 a, Float4 b) noexcept { return { _mm_min_ps (a.v, b.v) }; }
inline Float4 max4 (Float4 a, Float4 b) noexcept { return { _mm_max_ps (a.v, b.v) }; }

// Truncation toward zero through a 32-bit integer: NaN and lanes whose magnitude reaches 2^31
// give -2147483648.
inline Float4 trunc4 (Float4 a) noexcept { return { _mm_cvtepi32_ps (_mm_cvttps_epi32 (a.v)) }; }

//==============================================================================
inline float lane0 (Float4 a) noexcept { return _mm_cvtss_f32 (a.v); }
inline float lane3 (Float4 a) noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (a.v, a.v, _MM_SHUFFLE (3, 3, 3, 3))); }
inline Float4 splatLane0 (Float4 a) noexcept { return { _mm_shuffle_ps (a.v, a.v, _MM_SHUFFLE (0, 0, 0, 0)) }; }
inline Float4 splatLane2 (Float4 a) noexcept { return { _mm_shuffle_ps (a.v, a.v, _MM_SHUFFLE (2, 2, 2, 2)) }; }

// {a0, a1, b0, b1}: a stereo pair of splats packed as {L, L, R, R}.
inline Float4 joinStereo (Float4 a, Float4 b) noexcept { return { _mm_movelh_ps (a.v, b.v) }; }

// splat((a0 + a1) + (a2 + a3)); both adds are commutative, so every lane holds that same sum.
inline Float4 sumLanes (Float4 a) noexcept
{
    const Float4 pairs = a + Float4 { _mm_shuffle_ps (a.v, a.v, _MM_SHUFFLE (2, 3, 0, 1)) };
    return pairs + Float4 { _mm_shuffle_ps (pairs.v, pairs.v, _MM_SHUFFLE (1, 0, 3, 2)) };
}

inline Float4 monoSum (Float4 a, Float4 b) noexcept { return (a + b) * float4Point707; }

// -0 counts as zero, NaN does not.
inline bool isAllZero (Float4 a) noexcept
{
    return _mm_movemask_ps (_mm_cmpeq_ps (a.v, float4Zero.v)) == 0xf;
}

// A subnormal float (not 0, not NaN): where a decaying scalar recursion flushes to 0.
inline bool isSubnormal (float x) noexcept
{
    return x > -1.17549435e-38f && x < 1.17549435e-38f && x != 0.0f;
}

//==============================================================================
// Lanes whose mask bits are set take ifSet, the others ifClear.
inline Float4 selectByMask (__m128 mask, Float4 ifSet, Float4 ifClear) noexcept
{
    return { _mm_or_ps (_mm_and_ps (mask, ifSet.v), _mm_andnot_ps (mask, ifClear.v)) };
}

// Lanes where the comparison of a with b holds take other; the rest keep dst.
inline Float4 selectLess (Float4 dst, Float4 a, Float4 b, Float4 other) noexcept
{
    return selectByMask (_mm_cmplt_ps (a.v, b.v), other, dst);
}

inline Float4 selectLessEqual (Float4 dst, Float4 a, Float4 b, Float4 other) noexcept
{
    return selectByMask (_mm_cmple_ps (a.v, b.v), other, dst);
}

inline Float4 selectGreaterEqual (Float4 dst, Float4 a, Float4 b, Float4 other) noexcept
{
    return selectByMask (_mm_cmpge_ps (a.v, b.v), other, dst);
}

// Ring positions one step out of range are brought back by a single add or subtract.
inline Float4 wrapBelowZero (Float4 x, Float4 length) noexcept
{
    return selectLess (x, x, float4Zero, x + length);
}

inline Float4 wrapAtLength (Float4 x, Float4 length) noexcept
{
    return selectLessEqual (x, length, x, x - length);
}

//==============================================================================
// Lane k of frames[int(index_k)], each index truncated: four independent reads of a four-lane line.
inline Float4 gather4 (const Float4* frames, Float4 index) noexcept
{
    alignas (16) std::int32_t frame[4];
    _mm_store_si128 (reinterpret_cast<__m128i*> (frame), _mm_cvttps_epi32 (index.v));

    float lane[4];
    for (int k = 0; k < 4; ++k)
        std::memcpy (&lane[k], reinterpret_cast<const char*> (frames + frame[k]) + k * sizeof (float), sizeof (float));

    return make4 (lane[0], lane[1], lane[2], lane[3]);
}

// destination[i * channelCount + c] = splat(channels[c][i]).
void interleaveSplat (const float* const* channels, int channelCount, int sampleCount, Float4* destination) noexcept;

// 16-byte aligned heap blocks; null when the heap is exhausted. freeAligned takes either kind,
// and null.
Float4* allocFloat4 (std::size_t count) noexcept;
void* allocAligned (std::size_t bytes) noexcept;
void freeAligned (void* block) noexcept;

// The stereo pair source[0] (left splat), source[1] (right splat) written into the channels of
// a layout, and a layout's channels folded back into such a pair. Layouts 2 and 6 and codes
// outside 0..7 write nothing.
void spreadToLayout (const Float4* source, Float4* destination, int layoutCode) noexcept;
void downmixFromLayout (const Float4* source, Float4* destination, int layoutCode) noexcept;

//==============================================================================
namespace float4bits
{
inline __m128 fromInts (__m128i i) noexcept { return _mm_castsi128_ps (i); }
inline __m128i toInts (Float4 a) noexcept { return _mm_castps_si128 (a.v); }
inline Float4 intConstant (std::int32_t bits) noexcept { return { fromInts (_mm_set1_epi32 (bits)) }; }
} // namespace float4bits

// e^x, the Cephes single-precision polynomial. Saturates at +-88.37626; NaN gives the upper value.
inline Float4 exp4 (Float4 x) noexcept
{
    x = max4 (min4 (x, splat (88.37626f)), splat (-88.37626f));

    const Float4 fx = x * 1.442695f + 0.5f;
    Float4 t = trunc4 (fx);
    t = t - Float4 { _mm_and_ps (_mm_cmpgt_ps (t.v, fx.v), float4One.v) };

    Float4 r = x - t * 0.693359375f;
    r = r - t * -2.12194440e-4f;

    const Float4 z = r * r;
    Float4 p = splat (1.9875691500e-4f);
    p = p * r + 1.3981999507e-3f;
    p = p * r + 8.3334519073e-3f;
    p = p * r + 4.1665795894e-2f;
    p = p * r + 1.6666665459e-1f;
    p = p * r + 5.0000001201e-1f;
    const Float4 y = p * z + r + 1.0f;

    const __m128i exponent = _mm_add_epi32 (_mm_cvttps_epi32 (t.v), _mm_set1_epi32 (127));
    return y * Float4 { float4bits::fromInts (_mm_slli_epi32 (exponent, 23)) };
}

// Natural logarithm, the Cephes single-precision polynomial. Lanes at or below zero give NaN;
// positive subnormals count as the smallest normal float.
inline Float4 log4 (Float4 x) noexcept
{
    const __m128 invalid = _mm_cmple_ps (x.v, float4Zero.v);
    x = max4 (x, splat (1.17549435e-38f));

    const __m128i biasedExponent = _mm_srli_epi32 (float4bits::toInts (x), 23);
    Float4 e = Float4 { _mm_cvtepi32_ps (_mm_sub_epi32 (biasedExponent, _mm_set1_epi32 (127))) } + 1.0f;

    const __m128 mantissaBits = _mm_andnot_ps (float4bits::intConstant (0x7f800000).v, x.v);
    const Float4 m { _mm_or_ps (mantissaBits, float4Half.v) };

    const __m128 belowRootHalf = _mm_cmplt_ps (m.v, splat (0.70710677f).v);
    const Float4 r = (m - 1.0f) + Float4 { _mm_and_ps (belowRootHalf, m.v) };
    e = e - Float4 { _mm_and_ps (belowRootHalf, float4One.v) };

    const Float4 z = r * r;
    Float4 y = splat (7.0376836292e-2f);
    y = y * r + -1.1514610310e-1f;
    y = y * r + 1.1676998740e-1f;
    y = y * r + -1.2420140846e-1f;
    y = y * r + 1.4249322787e-1f;
    y = y * r + -1.6668057665e-1f;
    y = y * r + 2.0000714765e-1f;
    y = y * r + -2.4999993993e-1f;
    y = y * r + 3.3333331174e-1f;
    y = y * r * z;

    y = y + e * -2.12194440e-4f;
    y = y - z * 0.5f;
    const Float4 result = (y + r) + e * 0.693359375f;
    return { _mm_or_ps (result.v, invalid) };
}

inline Float4 pow4 (Float4 a, Float4 b) noexcept { return exp4 (log4 (a) * b); }

// 10^(dB/20) as e^(dB * ln 10 / 20).
inline Float4 dbToGain4 (Float4 decibels) noexcept { return exp4 (0.115129255f * decibels); }

struct SineCosine4
{
    Float4 sine, cosine;
};

// Sine and cosine from one Cephes range reduction; |x| * 4/pi must stay below 2^31.
inline SineCosine4 sincos4 (Float4 x) noexcept
{
    const __m128 signMask = float4bits::intConstant (static_cast<std::int32_t> (0x80000000u)).v;
    const __m128i signOfX = float4bits::toInts (Float4 { _mm_and_ps (x.v, signMask) });
    const Float4 a { _mm_andnot_ps (signMask, x.v) };

    __m128i j = _mm_cvttps_epi32 ((a * 1.27323954f).v);
    j = _mm_andnot_si128 (_mm_set1_epi32 (1), _mm_add_epi32 (j, _mm_set1_epi32 (1)));
    const Float4 y { _mm_cvtepi32_ps (j) };

    const __m128i four = _mm_set1_epi32 (4);
    const __m128i sineSign = _mm_xor_si128 (_mm_slli_epi32 (_mm_and_si128 (j, four), 29), signOfX);
    const __m128i cosineSign = _mm_slli_epi32 (_mm_andnot_si128 (_mm_sub_epi32 (j, _mm_set1_epi32 (2)), four), 29);
    const __m128 polyMask = float4bits::fromInts (_mm_cmpeq_epi32 (_mm_and_si128 (j, _mm_set1_epi32 (2)), _mm_setzero_si128()));

    const Float4 r = ((a + y * -0.78515625f) + y * -2.4187564849853515625e-4f) + y * -3.77489497744594108e-8f;
    const Float4 z = r * r;

    Float4 c = splat (2.443315711809948e-5f);
    c = c * z - 1.388731625493765e-3f;
    c = c * z + 4.166664568298827e-2f;
    c = c * z * z;
    c = c - 0.5f * z + 1.0f;

    Float4 s = splat (-1.9515295891e-4f);
    s = s * z + 8.3321608736e-3f;
    s = s * z - 1.6666654611e-1f;
    s = s * z * r + r;

    const Float4 sine = selectByMask (polyMask, s, c);
    const Float4 cosine = selectByMask (polyMask, c, s);
    return { { _mm_xor_ps (sine.v, float4bits::fromInts (sineSign)) },
             { _mm_xor_ps (cosine.v, float4bits::fromInts (cosineSign)) } };
}

inline Float4 sin4 (Float4 x) noexcept { return sincos4 (x).sine; }
inline Float4 cos4 (Float4 x) noexcept { return sincos4 (x).cosine; }

inline Float4 tan4 (Float4 x) noexcept
{
    const auto sc = sincos4 (x);
    return sc.sine / sc.cosine;
}
