/*
 * Holds a force buffer of fixed length and adds raised-cosine pulses into it, so overlapping
 * pulses sum.
 */
#include "tools/sounds/StrikeExciter.h"

#include "tools/sounds/SoundConstants.h"

#include <algorithm>
#include <cmath>

StrikeExciter::StrikeExciter (int frames) : force (static_cast<size_t> (frames), 0.0)
{
}

void StrikeExciter::addPulse (double startSeconds, double contactSeconds, double impulse)
{
    const auto start = SoundConstants::framesFor (startSeconds);
    const auto width = std::max (1, SoundConstants::framesFor (contactSeconds));
    // The raised cosine over width samples sums to (width + 1) / 2, so this scale makes each pulse
    // sum to impulse. For example, width 3 gives shape values 0.5, 1 and 0.5, and a scale of 0.5 ×
    // impulse.
    const auto scale = impulse * 2.0 / (width + 1);
    for (int i = 0; i < width; ++i)
    {
        const auto index = static_cast<size_t> (start + i);
        // Samples past the end are dropped, so a pulse that runs past the end sums to less than
        // impulse.
        if (index >= force.size())
            break;
        const auto phase = SoundConstants::pi * (i + 1) / (width + 1);
        force[index] += scale * 0.5 * (1.0 - std::cos (2.0 * phase));
    }
}
