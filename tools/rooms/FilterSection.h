#pragma once

#include <vector>

// One second-order Butterworth section, run over a whole signal at once.
class FilterSection
{
public:
    static FilterSection lowPass (double frequency, double sampleRate);
    static FilterSection highPass (double frequency, double sampleRate);

    void processInPlace (std::vector<double>& signal) const;

private:
    FilterSection (double b0, double b1, double b2, double a0, double a1, double a2);

    double b0, b1, b2, a1, a2;
};
