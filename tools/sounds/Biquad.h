#pragma once

#include <vector>

// Second-order filter section (audio-cookbook designs) for shaping noise and clicks.
class Biquad
{
public:
    static Biquad lowPass (double frequency, double q);
    static Biquad highPass (double frequency, double q);
    // Peak gain 1 at the centre frequency.
    static Biquad bandPass (double frequency, double q);

    double process (double input);
    void processInPlace (std::vector<double>& signal);

private:
    Biquad (double b0, double b1, double b2, double a0, double a1, double a2);

    double b0, b1, b2, a1, a2;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};
