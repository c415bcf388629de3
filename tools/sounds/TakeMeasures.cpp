/*
 * Measures signals with a radix-2 FFT. powerSpectrum zero-pads a signal to a power of two and
 * keeps the bins from 0 up to Nyquist, and centroid and bandShares both read that spectrum.
 * peakCorrelation uses the forward and inverse transforms to get the circular cross-correlation,
 * takes its best value over a range of lags, and normalises it by the two signals' energies.
 */
#include "tools/sounds/TakeMeasures.h"

#include "tools/sounds/SoundConstants.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace
{
// An in-place iterative FFT, in which n must be a power of two. The first loop reorders the data
// into bit-reversed order, and then stages of doubling length combine halves with twiddle factors.
// The inverse leaves out the 1/n scale, which the caller applies.
void transform (std::vector<std::complex<double>>& data, bool inverse = false)
{
    const auto n = data.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        auto bit = n >> 1;
        // Adds one to j in bit-reversed order: set high bits are cleared until a clear bit is
        // found, and that bit is then set.
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (data[i], data[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const auto angle = (inverse ? 2.0 : -2.0) * SoundConstants::pi / static_cast<double> (length);
        std::vector<std::complex<double>> twiddles (length / 2);
        for (size_t k = 0; k < length / 2; ++k)
            twiddles[k] = std::polar (1.0, angle * static_cast<double> (k));
        for (size_t start = 0; start < n; start += length)
            for (size_t k = 0; k < length / 2; ++k)
            {
                const auto odd = data[start + k + length / 2] * twiddles[k];
                data[start + k + length / 2] = data[start + k] - odd;
                data[start + k] += odd;
            }
    }
}

size_t powerOfTwoAtLeast (size_t size)
{
    // The count starts at 2, so even an empty or one-sample signal gets a two-point transform.
    size_t power = 2;
    while (power < size)
        power <<= 1;
    return power;
}

std::vector<std::complex<double>> spectrumOf (const std::vector<double>& signal, size_t size)
{
    std::vector<std::complex<double>> data (size);
    // Zero-pads the signal. The signal must not be longer than size.
    std::copy (signal.begin(), signal.end(), data.begin());
    transform (data);
    return data;
}

double energyOf (const std::vector<double>& signal)
{
    double energy = 0.0;
    for (auto sample : signal)
        energy += sample * sample;
    return energy;
}

double binFrequency (size_t bin, size_t bins)
{
    // Dividing by bins − 1 maps the last bin to Nyquist. With 2049 bins, bin 2048 is 22050 Hz and
    // bin 1024 is 11025 Hz.
    return 0.5 * SoundConstants::sampleRate * static_cast<double> (bin) / static_cast<double> (bins - 1);
}
} // namespace

std::vector<double> TakeMeasures::powerSpectrum (const std::vector<double>& signal)
{
    const auto size = powerOfTwoAtLeast (signal.size());
    const auto data = spectrumOf (signal, size);

    std::vector<double> power (size / 2 + 1);
    for (size_t i = 0; i < power.size(); ++i)
        power[i] = std::norm (data[i]);
    return power;
}

double TakeMeasures::centroid (const std::vector<double>& signal)
{
    const auto power = powerSpectrum (signal);
    // Bins more than 60 dB below the strongest bin in power are ignored, so near-empty bins do not
    // pull the centroid.
    const auto floor = *std::max_element (power.begin(), power.end()) * 1.0e-6;
    double weighted = 0.0, total = 0.0;
    for (size_t i = 0; i < power.size(); ++i)
    {
        if (power[i] < floor)
            continue;
        // Weighted by magnitude, not by power.
        const auto magnitude = std::sqrt (power[i]);
        weighted += magnitude * binFrequency (i, power.size());
        total += magnitude;
    }
    return total > 0.0 ? weighted / total : 0.0;
}

std::vector<double> TakeMeasures::bandShares (const std::vector<double>& signal, const std::vector<double>& edges)
{
    const auto power = powerSpectrum (signal);
    // edges must hold at least two values, giving edges.size() − 1 half-open bands. Each share is
    // a fraction of the whole spectrum's power, so the shares sum to less than 1 when the bands
    // leave gaps.
    std::vector<double> shares (edges.size() - 1, 0.0);
    double total = 0.0;
    for (size_t i = 0; i < power.size(); ++i)
    {
        const auto frequency = binFrequency (i, power.size());
        total += power[i];
        for (size_t band = 0; band + 1 < edges.size(); ++band)
            if (frequency >= edges[band] && frequency < edges[band + 1])
                shares[band] += power[i];
    }
    if (total > 0.0)
        for (auto& share : shares)
            share /= total;
    return shares;
}

double TakeMeasures::peakCorrelation (const std::vector<double>& a, const std::vector<double>& b, int maxLag)
{
    const auto norm = std::sqrt (energyOf (a) * energyOf (b));
    if (norm <= 0.0)
        return 0.0;

    // Padding to the longer length plus maxLag + 1 keeps every lag from −maxLag to maxLag from
    // wrapping onto another.
    const auto size = powerOfTwoAtLeast (std::max (a.size(), b.size()) + static_cast<size_t> (maxLag) + 1);
    auto product = spectrumOf (a, size);
    const auto other = spectrumOf (b, size);
    for (size_t i = 0; i < size; ++i)
        product[i] = std::conj (product[i]) * other[i];
    transform (product, true);

    // Entry L holds the sum of a[i] * b[i + L]; negative lags wrap to the end.
    double best = 0.0;
    for (int lag = -maxLag; lag <= maxLag; ++lag)
    {
        const auto index = lag >= 0 ? static_cast<size_t> (lag) : size - static_cast<size_t> (-lag);
        // Divides by size because the inverse is unscaled. best starts at 0, so only positive
        // correlation can be reported.
        best = std::max (best, product[index].real() / static_cast<double> (size));
    }
    // By Cauchy–Schwarz the result is at most 1, and it is exactly 1 for identical signals at lag
    // 0.
    return best / norm;
}
