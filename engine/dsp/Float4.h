#pragma once

#include <emmintrin.h>

// Four single-precision lanes in one SSE2 register, 16-byte aligned, copied by value.
// The operations on it live in Float4Ops.h.
struct alignas(16) Float4
{
    __m128 v;
};

static_assert(sizeof(Float4) == 16 && alignof(Float4) == 16, "Float4 must be one aligned 16-byte vector");
