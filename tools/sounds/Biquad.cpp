/*
 * Second-order IIR filters. The factories work out cookbook coefficients from frequency and Q.
 * process runs a direct-form-I recursion that keeps its last two inputs and outputs between calls,
 * so one instance filters one continuous signal.
 */
#include "tools/sounds/Biquad.h"

#include "tools/sounds/SoundConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
struct Angle
{
    double cosine, alpha;
};

Angle angleFor (double frequency, double q)
{
    // Capping the frequency at 0.45 of the sample rate keeps the angle w below 0.9π, short of
    // Nyquist.
    const auto limited = std::min (frequency, 0.45 * SoundConstants::sampleRate);
    const auto w = 2.0 * SoundConstants::pi * limited / SoundConstants::sampleRate;
    return { std::cos (w), std::sin (w) / (2.0 * q) };
}
} // namespace

// Dividing every coefficient by a0 lets process run without it.
Biquad::Biquad (double b0In, double b1In, double b2In, double a0, double a1In, double a2In)
    : b0 (b0In / a0), b1 (b1In / a0), b2 (b2In / a0), a1 (a1In / a0), a2 (a2In / a0)
{
}

Biquad Biquad::lowPass (double frequency, double q)
{
    const auto a = angleFor (frequency, q);
    return { (1.0 - a.cosine) / 2.0, 1.0 - a.cosine, (1.0 - a.cosine) / 2.0,
             1.0 + a.alpha, -2.0 * a.cosine, 1.0 - a.alpha };
}

Biquad Biquad::highPass (double frequency, double q)
{
    const auto a = angleFor (frequency, q);
    return { (1.0 + a.cosine) / 2.0, -(1.0 + a.cosine), (1.0 + a.cosine) / 2.0,
             1.0 + a.alpha, -2.0 * a.cosine, 1.0 - a.alpha };
}

Biquad Biquad::bandPass (double frequency, double q)
{
    const auto a = angleFor (frequency, q);
    return { a.alpha, 0.0, -a.alpha, 1.0 + a.alpha, -2.0 * a.cosine, 1.0 - a.alpha };
}

double Biquad::process (double input)
{
    // y1 and y2 feed back, so running a second signal through the same instance starts from the
    // first one's ringing.
    const auto output = b0 * input + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = input;
    y2 = y1;
    y1 = output;
    return output;
}

void Biquad::processInPlace (std::vector<double>& signal)
{
    for (auto& sample : signal)
        sample = process (sample);
}
