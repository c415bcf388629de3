#include "engine/dsp/CompressorDetector.h"

#include "engine/dsp/BitwiseEqual.h"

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

    return gainFor (envelope.follow (gainComputer.computeGain (x)));
}

void CompressorDetector::detectBlock (const float* x, float* gains, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        gains[i] = sidechainOn != 0 ? sidechain.tick (x[i]) : x[i];

    const int vectorEnd = n & ~3;
    for (int i = 0; i < vectorEnd; i += 4)
        _mm_storeu_ps (gains + i, gainComputer.computeGain4 ({ _mm_loadu_ps (gains + i) }).v);
    for (int i = vectorEnd; i < n; ++i)
        gains[i] = gainComputer.computeGain (gains[i]);

    for (int i = 0; i < n; ++i)
        gains[i] = envelope.follow (gains[i]);

    for (int i = 0; i < vectorEnd; i += 4)
    {
        const Float4 reduction = sqrt4 ({ _mm_loadu_ps (gains + i) });
        _mm_storeu_ps (gains + i, GainComputer::decibelsToGain4 (makeup - reduction).v);
    }
    for (int i = vectorEnd; i < n; ++i)
        gains[i] = gainFor (gains[i]);
}

// A reduction that holds (most often none at all) gives the gain it gave last time, without
// the power.
float CompressorDetector::gainFor (float reductionSquared) noexcept
{
    if (bitwiseEqual (reductionSquared, lastGain.reductionSquared) && bitwiseEqual (makeup, lastGain.makeup))
        return lastGain.gain;

    const float gain = GainComputer::decibelsToGain (makeup - std::sqrt (reductionSquared));
    lastGain = { reductionSquared, makeup, gain };
    return gain;
}

void CompressorDetector::reset() noexcept
{
    envelope.state = 0.0f;
    sidechain.reset();
}

bool CompressorDetector::sideChainIsQuiet() const noexcept
{
    return sidechainOn == 0 || gainComputer.computeGain (sidechain.y1) == 0.0f;
}

bool CompressorDetector::sideChainStaysQuiet (int n) const noexcept
{
    auto probe = sidechain;
    return sidechainOn == 0 || repeatLastInput (probe, n);
}

void CompressorDetector::repeatSideChainInput (int n) noexcept
{
    if (sidechainOn != 0)
        repeatLastInput (sidechain, n);
}

// Stops early, and at once when the filter has come to rest, on the first output that would
// reach the gain curve.
bool CompressorDetector::repeatLastInput (SidechainFilter& filter, int n) const noexcept
{
    if (n <= 0)
        return true;

    const auto before = filter;
    if (gainComputer.computeGain (filter.tick (filter.x1)) != 0.0f)
        return false;
    if (bitwiseEqual (filter, before))
        return true;

    for (int i = 1; i < n; ++i)
        if (gainComputer.computeGain (filter.tick (filter.x1)) != 0.0f)
            return false;
    return true;
}
