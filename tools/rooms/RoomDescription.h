#pragma once

#include <array>
#include <cstdint>
#include <string>

struct Point3
{
    double x, y, z;
};

// Everything the generator needs to know about one room. Axes: x across the listener,
// y away from the listener, z up; metres, seconds, hertz.
struct RoomDescription
{
    static constexpr int numBands = 8;

    std::string fileName;
    int bitsPerSample = 16;
    int frames = 0;
    std::uint64_t seed = 0;

    Point3 size {};
    Point3 source {};
    Point3 leftMicrophone {};
    Point3 rightMicrophone {};

    // Pressure reflection factor of the two walls across each axis.
    Point3 reflectance {};
    // Every bounce also dulls the sound through a one-pole low pass at this frequency.
    double bounceCutoff = 8000.0;

    // Reflections arriving later than this after the direct sound are left to the tail.
    double earlyReflectionTime = 0.03;
    // Energy of the tail against the early reflections where the two overlap.
    double tailBalance = 1.0;
    // Decay time to -60 dB of each band, lowest band first.
    std::array<double, numBands> rt60 {};
};
