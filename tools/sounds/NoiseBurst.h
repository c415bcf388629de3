#pragma once

#include "tools/sounds/Biquad.h"
#include "tools/sounds/RandomSource.h"

#include <vector>

// A burst of white noise with a quick rise and an exponential fall, then shaped by filters:
// the rub, crack or rustle of a sound.
class NoiseBurst
{
public:
    NoiseBurst (double attackSeconds, double decaySeconds);

    NoiseBurst& through (const Biquad& filter);

    // Adds gain times the burst into out, starting at startSeconds.
    void addTo (std::vector<double>& out, double startSeconds, double gain,
                RandomSource& random) const;

private:
    double attackSeconds;
    double decaySeconds; // time to fall by 60 dB after the attack
    std::vector<Biquad> filters;

    double envelopeAt (int frame) const;
};
