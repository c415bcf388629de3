#pragma once

#include <array>
#include <vector>

// Splits a signal into octave-wide bands that add back up to the signal exactly: each band is
// the low-passed remainder of the bands below it, and the last band is what remains.
class BandSplitter
{
public:
    static constexpr int numBands = 8;
    // Upper edges of the lower seven bands; the bands are centred near 125 Hz .. 16 kHz.
    static constexpr std::array<double, numBands - 1> crossovers { 177.0, 354.0, 707.0, 1414.0, 2828.0, 5657.0, 11314.0 };

    explicit BandSplitter (double sampleRate);

    std::array<std::vector<double>, numBands> split (const std::vector<double>& signal) const;

private:
    double sampleRate;
};
