/*
 * Low-passes what is left at each crossover in turn and subtracts the result, so band k holds what
 * lies below crossover k that no lower band took, and the bands sum back to the input.
 */
#include "tools/rooms/BandSplitter.h"

#include "tools/rooms/FilterSection.h"

#include <cstddef>

BandSplitter::BandSplitter (double rate) : sampleRate (rate)
{
}

std::array<std::vector<double>, BandSplitter::numBands> BandSplitter::split (const std::vector<double>& signal) const
{
    std::array<std::vector<double>, numBands> bands;
    auto remainder = signal;

    for (std::size_t band = 0; band < crossovers.size(); ++band)
    {
        bands[band] = remainder;
        FilterSection::lowPass (crossovers[band], sampleRate).processInPlace (bands[band]);
        for (std::size_t i = 0; i < remainder.size(); ++i)
            remainder[i] -= bands[band][i];
    }

    bands.back() = std::move (remainder);
    return bands;
}
