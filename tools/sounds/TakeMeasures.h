#pragma once

#include <vector>

// Spectral measures of a whole take (one channel or a channel sum), zero-padded to a power
// of two: used to order a pad's takes by brightness and to tell the pads apart.
namespace TakeMeasures
{
// Power per FFT bin from 0 Hz to half the sample rate.
std::vector<double> powerSpectrum (const std::vector<double>& signal);

// Magnitude-weighted mean frequency in Hz of the bins within 60 dB of the strongest, so
// that the noise floor of a quiet take does not count as brightness.
double centroid (const std::vector<double>& signal);

// Share of the total power between each pair of neighbouring edges (in Hz).
std::vector<double> bandShares (const std::vector<double>& signal, const std::vector<double>& edges);

// The largest normalised correlation of a with b shifted by up to maxLag frames either way.
double peakCorrelation (const std::vector<double>& a, const std::vector<double>& b, int maxLag);
} // namespace TakeMeasures
