#pragma once

#include <vector>

// The force of one or more strikes: raised-cosine pulses whose width is the contact time.
// A shorter contact (a harder or stiffer strike) reaches higher modes; a long one (a palm,
// a heel) excites only the lowest.
class StrikeExciter
{
public:
    explicit StrikeExciter (int frames);

    // A pulse whose samples add up to impulse, starting at startSeconds.
    void addPulse (double startSeconds, double contactSeconds, double impulse);

    const std::vector<double>& signal() const { return force; }

private:
    std::vector<double> force;
};
