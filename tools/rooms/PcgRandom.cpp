/*
 * A PCG32 generator: a 64-bit linear congruential state with a fixed increment, output as a
 * xorshifted 32-bit word rotated by the state's top five bits.
 */
#include "tools/rooms/PcgRandom.h"

PcgRandom::PcgRandom (std::uint64_t seed)
{
    next();
    state += seed;
    next();
}

std::uint32_t PcgRandom::next()
{
    const auto old = state;
    state = old * 6364136223846793005ull + increment;
    const auto xorShifted = static_cast<std::uint32_t> (((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t> (old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

double PcgRandom::bipolar()
{
    return static_cast<double> (next()) * (2.0 / 4294967296.0) - 1.0;
}
