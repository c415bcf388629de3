/*
 * Times each Float4 approximation through one templated loop, instantiated per function pointer.
 * The input advances by 1e-7 each call so no two calls see the same value. The two helpers adapt
 * sincos4 and pow4 to the single-argument form the template takes.
 */
#include "engine/dsp/Float4Ops.h"

#include <benchmark/benchmark.h>

// Cost of one call of each approximation on one Float4 (four lanes).
namespace
{
template <Float4 (*function) (Float4)>
void BM_Approximation (benchmark::State& state)
{
    Float4 x = make4 (0.1f, 0.2f, 0.3f, 0.4f);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (function (x));
        x = x + 1.0e-7f;
    }
    state.SetItemsProcessed (state.iterations());
}

Float4 sinAndCos (Float4 x)
{
    const auto sc = sincos4 (x);
    return sc.sine + sc.cosine;
}

Float4 powOfTen (Float4 x)
{
    return pow4 (splat (10.0f), x);
}
} // namespace

BENCHMARK (BM_Approximation<exp4>)->Name ("exp4");
BENCHMARK (BM_Approximation<log4>)->Name ("log4");
BENCHMARK (BM_Approximation<powOfTen>)->Name ("pow4");
BENCHMARK (BM_Approximation<dbToGain4>)->Name ("dbToGain4");
BENCHMARK (BM_Approximation<sinAndCos>)->Name ("sincos4");
BENCHMARK (BM_Approximation<tan4>)->Name ("tan4");
