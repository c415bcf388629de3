#include "engine/dsp/CompressorDetector.h"

#include <cmath>

void CompressorDetector::setUp (const Settings& settings) noexcept
{
    reset();
    sampleRate = settings.sampleRate;
    gainComputer = GainComputer { settings.ratio, settings.threshold, settings.knee };
    setAttack (settings.attack);
    setRelease (settings.release);
    setMode (true);
    sidechain.setFrequency (sampleRate, settings.sidechainCorner);
    sidechainOn = 1;
}

void CompressorDetector::setSampleRate (int newRate) noexcept
{
    sampleRate = newRate;
    sidechain.setFrequency (sampleRate, sidechain.getFrequency());
    envelope.setSampleRate (sampleRate);
}

void CompressorDetector::setAttack (float seconds) noexcept
{
    envelope.setAttack (seconds, sampleRate);
}

void CompressorDetector::setRelease (float seconds) noexcept
{
    envelope.setRelease (seconds, sampleRate);
}

void CompressorDetector::setRatio (float newRatio) noexcept
{
    gainComputer.setRatio (newRatio);
    if (mode != 0)
        updateMakeup();
}

void CompressorDetector::setThreshold (float decibels) noexcept
{
    gainComputer.setThreshold (decibels);
    if (mode != 0)
        updateMakeup();
}

void CompressorDetector::setMode (bool automaticMakeup) noexcept
{
    mode = automaticMakeup ? 1 : 0;
    if (automaticMakeup)
        updateMakeup();
    else
        makeup = 0.0f;
}

// Half the reduction a full-scale signal would get.
void CompressorDetector::updateMakeup() noexcept
{
    const double ratio = gainComputer.getRatio();
    const double threshold = gainComputer.getThreshold();
    makeup = (float) ((1.0 / ratio - 1.0) * (threshold * 0.5));
}

float CompressorDetector::detect (float x) noexcept
{
    if (sidechainOn != 0)
        x = sidechain.tick (x);

    const float reductionSquared = envelope.follow (gainComputer.computeGain (x));
    return (float) std::pow (10.0, (double) ((makeup - std::sqrt (reductionSquared)) / 20.0f));
}

void CompressorDetector::reset() noexcept
{
    envelope.state = 0.0f;
    sidechain.reset();
}
