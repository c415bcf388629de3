#include "tools/rooms/FilterSection.h"

#include <cmath>

namespace
{
constexpr double butterworthQ = 0.70710678118654752;
constexpr double pi = 3.14159265358979323846;

struct Prototype
{
    double cosine, alpha;
};

Prototype prototypeFor (double frequency, double sampleRate)
{
    // The frequency must lie below half the sample rate; 11314 Hz at 44100 Hz gives w ≈ 1.612 rad.
    const double w = 2.0 * pi * frequency / sampleRate;
    return { std::cos (w), std::sin (w) / (2.0 * butterworthQ) };
}
} // namespace

FilterSection FilterSection::lowPass (double frequency, double sampleRate)
{
    const auto p = prototypeFor (frequency, sampleRate);
    const double side = (1.0 - p.cosine) / 2.0;
    return { side, 1.0 - p.cosine, side, 1.0 + p.alpha, -2.0 * p.cosine, 1.0 - p.alpha };
}

FilterSection FilterSection::highPass (double frequency, double sampleRate)
{
    const auto p = prototypeFor (frequency, sampleRate);
    const double side = (1.0 + p.cosine) / 2.0;
    return { side, -(1.0 + p.cosine), side, 1.0 + p.alpha, -2.0 * p.cosine, 1.0 - p.alpha };
}

FilterSection::FilterSection (double b0_, double b1_, double b2_, double a0, double a1_, double a2_)
    : b0 (b0_ / a0), b1 (b1_ / a0), b2 (b2_ / a0), a1 (a1_ / a0), a2 (a2_ / a0)
{
}

void FilterSection::processInPlace (std::vector<double>& signal) const
{
    // The history starts at zero on every call, so each signal is filtered from silence and one
    // section can serve many signals.
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (auto& sample : signal)
    {
        const double x = sample;
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        sample = y;
    }
}
