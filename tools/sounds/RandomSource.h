#pragma once

#include <cstdint>

// A small seeded generator (splitmix64), so every take is the same on every build and platform.
class RandomSource
{
public:
    explicit RandomSource (std::uint64_t seed);

    std::uint64_t next();

    // Uniform in [0, 1).
    double uniform();

    // Uniform in [low, high).
    double range (double low, double high);

    // Uniform in [-1, 1).
    double bipolar();

    // Uniform integer in [low, high].
    int integer (int low, int high);

    // Multiplies value by a random factor within +/- fraction.
    double vary (double value, double fraction);

    bool chance (double probability);

private:
    std::uint64_t state;
};
