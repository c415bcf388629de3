#include "engine/dsp/BandCompressor.h"

#include <algorithm>
#include <cmath>

namespace
{
int secondsToSamples (int sampleRate, float seconds)
{
    return (int) std::ceil ((float) sampleRate * seconds);
}
} // namespace

void BandCompressor::configure (const Settings& settings) noexcept
{
    lookaheadTime = settings.lookaheadTime;
    leadTime = settings.leadTime;
    sampleRate = settings.sampleRate;

    detectorDelay.clear();
    leftDelay.clear();
    rightDelay.clear();
    updateDelays();

    // A ring whose delay is zero at every rate passes its input straight through and is never
    // read back; NaN times keep their rings.
    audioDelayed = ! (lookaheadTime <= 0.0f);
    detectorDelayed = ! (leadTime >= lookaheadTime);

    detector.setUp ({ settings.sampleRate,
                      settings.ratio,
                      settings.threshold,
                      settings.knee,
                      settings.attack,
                      settings.release,
                      settings.sidechainCorner });

    limiter = GainComputer { limiterRatio, 0.0f, settings.limiterKnee };
    unconfigured = 0;
}

void BandCompressor::setSampleRate (int newRate) noexcept
{
    sampleRate = newRate;
    updateDelays();
    detector.setSampleRate (newRate);
}

// The detector runs lead samples ahead of the audio it controls.
void BandCompressor::updateDelays() noexcept
{
    lookahead = std::min (std::max (secondsToSamples (sampleRate, lookaheadTime), 0), LookaheadDelay::capacity - 1);
    lead = std::min (std::max (secondsToSamples (sampleRate, leadTime), 0), lookahead);
    detectorDelay.setDelay (lookahead - lead);
    leftDelay.setDelay (lookahead);
    rightDelay.setDelay (lookahead);
}

void BandCompressor::processSample (float& left, float& right) noexcept
{
    if (unconfigured != 0)
        return;

    const float delayedLeft = audioDelayed ? leftDelay.tick (left) : left;
    const float delayedRight = audioDelayed ? rightDelay.tick (right) : right;
    const float level = (float) (0.5 * (std::fabs ((double) left) + std::fabs ((double) right)));
    const float gain = detector.detect (detectorDelayed ? detectorDelay.tick (level) : level);

    left = limit (delayedLeft * gain);
    right = limit (delayedRight * gain);
}

bool BandCompressor::delaysAreSteady() const noexcept
{
    const bool audioSteady = ! audioDelayed || (leftDelay.isSteady() && rightDelay.isSteady());
    return audioSteady && (! detectorDelayed || detectorDelay.isSteady());
}

float BandCompressor::limit (float y) const noexcept
{
    const float reduction = limiter.computeGain (y);
    if (reduction == 0.0f)
        return y;

    return (float) ((double) y * std::pow (10.0, (double) (reduction / 20.0f)));
}
