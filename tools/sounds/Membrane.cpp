/*
 * Adds the sound of each mode as a decaying sine whose frequency glides down from (1 + pitchDrop)
 * times its resting pitch.
 */
#include "tools/sounds/Membrane.h"

#include "tools/sounds/SoundConstants.h"

#include <cmath>

Membrane::Membrane (double fundamentalIn, double pitchDropIn, double pitchDropSecondsIn)
    : fundamental (fundamentalIn), pitchDrop (pitchDropIn), pitchDropSeconds (pitchDropSecondsIn)
{
}

void Membrane::addMode (double ratio, double decaySeconds, double amplitude)
{
    modes.push_back ({ ratio, decaySeconds, amplitude });
}

void Membrane::addTo (std::vector<double>& out, double startSeconds, double gain) const
{
    const auto start = static_cast<size_t> (SoundConstants::framesFor (startSeconds));
    // Per-sample factor that shrinks the raised pitch by a factor of e every pitchDropSeconds.
    const auto slide = std::exp (-1.0 / (pitchDropSeconds * SoundConstants::sampleRate));
    const auto sixtyDecibels = std::log (1000.0);

    for (const auto& mode : modes)
    {
        // After decaySeconds the level has fallen by a factor of 1000, that is 60 dB.
        const auto fall = std::exp (-sixtyDecibels / (mode.decaySeconds * SoundConstants::sampleRate));
        const auto restingStep = 2.0 * SoundConstants::pi * fundamental * mode.ratio / SoundConstants::sampleRate;
        // Modes that would start above 0.45 of the sample rate are left out rather than aliased.
        if (restingStep * (1.0 + pitchDrop) >= 0.9 * SoundConstants::pi)
            continue;

        // Starting at phase 0 makes each mode begin at zero, with no step.
        auto phase = 0.0;
        auto raised = pitchDrop;
        auto level = gain * mode.amplitude;
        for (auto i = start; i < out.size(); ++i)
        {
            phase += restingStep * (1.0 + raised);
            out[i] += level * std::sin (phase);
            raised *= slide;
            level *= fall;
        }
    }
}
