#pragma once

#include <cstdint>

// A small seeded generator (PCG32), so every impulse response is the same on every build.
class PcgRandom
{
public:
    explicit PcgRandom (std::uint64_t seed);

    std::uint32_t next();

    // Uniform in [-1, 1).
    double bipolar();

private:
    std::uint64_t state = 0;
    static constexpr std::uint64_t increment = 1442695040888963407ull;
};
