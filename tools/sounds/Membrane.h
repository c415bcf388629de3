#pragma once

#include <vector>

// A struck drum head: the inharmonic modes of a circular membrane, all sliding down from a
// raised pitch as the head's tension relaxes after the strike.
class Membrane
{
public:
    Membrane (double fundamental, double pitchDrop, double pitchDropSeconds);

    // ratio to the fundamental (1, 1.59, 2.14, ... for an ideal membrane).
    void addMode (double ratio, double decaySeconds, double amplitude);

    // Adds gain times the membrane's sound into out, starting at startSeconds.
    void addTo (std::vector<double>& out, double startSeconds, double gain) const;

private:
    struct Mode
    {
        double ratio, decaySeconds, amplitude;
    };

    double fundamental;
    double pitchDrop;        // fraction above the resting pitch at the strike
    double pitchDropSeconds; // time constant of the slide
    std::vector<Mode> modes;
};
