#pragma once

#include "tools/sounds/RandomSource.h"
#include "tools/sounds/Take.h"

#include <vector>

// The vibrating modes of a struck object: damped resonators at inharmonic frequencies, all
// driven by the same excitation (the contact force of the strike).
class ModalBank
{
public:
    struct Mode
    {
        double frequency;
        double decaySeconds; // time to fall by 60 dB
        double amplitude;    // response to a unit impulse
    };

    void addMode (double frequency, double decaySeconds, double amplitude);

    // The same modes heard from another place: every amplitude scaled by a random factor in
    // [minimumScale, 1], some with the opposite sign, as the mode shapes put a second
    // microphone on another side of their nodes.
    ModalBank heardFromElsewhere (RandomSource& random, double minimumScale) const;

    // Adds the modes' response to excitation into out, sample by sample over out's length.
    void render (const std::vector<double>& excitation, std::vector<double>& out) const;

    // Channel 0 hears the modes as they are, channel 1 (if any) from elsewhere.
    void renderInto (Take& take, const std::vector<double>& excitation, RandomSource& random) const;

    const std::vector<Mode>& modes() const { return modeList; }

private:
    std::vector<Mode> modeList;

    static void renderMode (const Mode& mode, const std::vector<double>& excitation,
                            std::vector<double>& out);
};
