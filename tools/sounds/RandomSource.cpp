/*
 * Generates deterministic pseudo-random numbers from a 64-bit state that is advanced by a fixed
 * step on each call and then mixed into the output. Every other method draws from next, so the
 * order of calls fixes the values each caller sees.
 */
#include "tools/sounds/RandomSource.h"

RandomSource::RandomSource (std::uint64_t seed) : state (seed)
{
}

std::uint64_t RandomSource::next()
{
    state += 0x9E3779B97F4A7C15ull;
    auto z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double RandomSource::uniform()
{
    // The top 53 bits divided by 2^53 give a double in [0, 1) in which every value is exactly
    // representable.
    return static_cast<double> (next() >> 11) * (1.0 / 9007199254740992.0);
}

double RandomSource::range (double low, double high)
{
    return low + (high - low) * uniform();
}

double RandomSource::bipolar()
{
    return range (-1.0, 1.0);
}

int RandomSource::integer (int low, int high)
{
    // The span counts both ends, so integer (2, 4) picks 2, 3 or 4.
    const auto span = static_cast<std::uint64_t> (high - low + 1);
    return low + static_cast<int> (next() % span);
}

double RandomSource::vary (double value, double fraction)
{
    return value * (1.0 + fraction * bipolar());
}

bool RandomSource::chance (double probability)
{
    return uniform() < probability;
}
