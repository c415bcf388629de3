/*
 * Checks that after FftwFftEngine::install, juce::dsp::FFT agrees with a direct double-precision
 * DFT for the real forward transform (with and without negative frequencies), a real round trip,
 * and complex transforms in both directions. Each test is parameterised by order and works on 1 <<
 * order points. SetUp installs the engine before the test constructs its FFT. Random signals use
 * fixed seeds, so every run checks the same inputs.
 */
#include "engine/FftwFftEngine.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace
{
using Spectrum = std::vector<std::complex<double>>;

std::vector<float> randomSignal (int size, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    std::vector<float> signal ((size_t) size);
    for (auto& sample : signal)
        sample = uniform (random);
    return signal;
}

// The textbook transform in double precision: sign -1 forward, +1 inverse (unscaled).
Spectrum directTransform (const Spectrum& input, int sign)
{
    const auto size = input.size();
    Spectrum output (size);
    for (size_t k = 0; k < size; ++k)
        for (size_t n = 0; n < size; ++n)
            output[k] += input[n] * std::polar (1.0, sign * 2.0 * juce::MathConstants<double>::pi * (double) ((k * n) % size) / (double) size);
    return output;
}

Spectrum asSpectrum (const std::vector<float>& real)
{
    return Spectrum (real.begin(), real.end());
}

double tolerance (int size)
{
    // Grows with size, since each bin sums size terms of magnitude up to 1. Order 11 allows 0.02.
    return 1.0e-5 * size;
}

class FftwFftEngineTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { FftwFftEngine::install(); }
    int order() const { return GetParam(); }
    int size() const { return 1 << GetParam(); }
};
} // namespace

TEST_P (FftwFftEngineTest, RealForwardTransformGivesEveryBinAndItsMirror)
{
    const juce::dsp::FFT fft (order());
    const auto signal = randomSignal (size(), 1);
    const auto expected = directTransform (asSpectrum (signal), -1);

    for (const bool ignoreNegativeFrequencies : { false, true })
    {
        // Twice the size, because the real transform writes interleaved real and imaginary parts
        // for each bin in place.
        std::vector<float> data (2 * (size_t) size(), 0.0f);
        std::copy (signal.begin(), signal.end(), data.begin());
        fft.performRealOnlyForwardTransform (data.data(), ignoreNegativeFrequencies);

        // With negative frequencies ignored, only bins 0 to size/2 are checked: 65 of 128 at order
        // 7.
        const int binsWritten = ignoreNegativeFrequencies ? size() / 2 + 1 : size();
        for (int k = 0; k < binsWritten; ++k)
        {
            EXPECT_NEAR (data[2 * (size_t) k], expected[(size_t) k].real(), tolerance (size())) << "bin " << k;
            EXPECT_NEAR (data[2 * (size_t) k + 1], expected[(size_t) k].imag(), tolerance (size())) << "bin " << k;
        }
    }
}

TEST_P (FftwFftEngineTest, RealInverseTransformRestoresTheSignal)
{
    const juce::dsp::FFT fft (order());
    const auto signal = randomSignal (size(), 2);
    std::vector<float> data (2 * (size_t) size(), 0.0f);
    std::copy (signal.begin(), signal.end(), data.begin());

    fft.performRealOnlyForwardTransform (data.data());
    fft.performRealOnlyInverseTransform (data.data());

    for (int i = 0; i < size(); ++i)
        EXPECT_NEAR (data[(size_t) i], signal[(size_t) i], 1.0e-5) << "frame " << i;
}

TEST_P (FftwFftEngineTest, ComplexTransformsMatchTheDefinitionAndScaleTheInverse)
{
    const juce::dsp::FFT fft (order());
    const auto re = randomSignal (size(), 3), im = randomSignal (size(), 4);
    std::vector<juce::dsp::Complex<float>> input ((size_t) size()), output ((size_t) size());
    Spectrum exact ((size_t) size());
    for (size_t i = 0; i < input.size(); ++i)
    {
        input[i] = { re[i], im[i] };
        exact[i] = { re[i], im[i] };
    }

    for (const bool inverse : { false, true })
    {
        fft.perform (input.data(), output.data(), inverse);
        auto expected = directTransform (exact, inverse ? 1 : -1);
        for (size_t k = 0; k < output.size(); ++k)
        {
            // The complex inverse divides by size, so the unscaled direct sum is divided here to
            // match.
            const auto wanted = inverse ? expected[k] / (double) size() : expected[k];
            EXPECT_NEAR (output[k].real(), wanted.real(), tolerance (size())) << "bin " << k << (inverse ? " inverse" : "");
            EXPECT_NEAR (output[k].imag(), wanted.imag(), tolerance (size())) << "bin " << k << (inverse ? " inverse" : "");
        }
    }
}

// The sizes a room's convolution uses (partitions of 32 and 256 frames), and the smallest.
INSTANTIATE_TEST_SUITE_P (Orders, FftwFftEngineTest, ::testing::Values (1, 2, 7, 9, 11));
