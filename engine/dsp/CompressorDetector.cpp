#include "engine/dsp/CompressorDetector.h"

#include "engine/dsp/BitwiseEqual.h"

#include <cmath>
#include <cstdint>
#include <cstring>

void CompressorDetector::setUp (const Settings& settings) noexcept
{
    reset();
    sampleRate = settings.sampleRate;
    gainComputer = GainComputer { settings.ratio, settings.threshold, settings.knee };
    envelope.setAttack (settings.attack, sampleRate);
    envelope.setRelease (settings.release, sampleRate);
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

// The coefficients always belong to the stored times at the current rate (set-up and a new
// rate recompute both), so a time that has not moved needs no exponential: the owner sets the
// times on every block.
void CompressorDetector::setAttack (float seconds) noexcept
{
    if (! bitwiseEqual (seconds, envelope.attackTime))
        envelope.setAttack (seconds, sampleRate);
}

void CompressorDetector::setRelease (float seconds) noexcept
{
    if (! bitwiseEqual (seconds, envelope.releaseTime))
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

namespace
{
// One step of several recursions in turn, sample by sample: independent chains overlap where
// one chain after the other would wait on each step's latency. Each object is worked on as a
// local copy, which the compiler keeps in registers.
template <int count, typename Object, typename Step>
void interleave (Object* const* objects, float* const* runs, int n, Step step) noexcept
{
    Object local[count];
    for (int k = 0; k < count; ++k)
        local[k] = *objects[k];
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < count; ++k)
            runs[k][i] = step (local[k], runs[k][i]);
    for (int k = 0; k < count; ++k)
        *objects[k] = local[k];
}

template <typename Object, typename Step>
void interleaveRuns (Object* const* objects, int count, float* const* runs, int n, Step step) noexcept
{
    switch (count)
    {
        case 0: return;
        case 1: return interleave<1> (objects, runs, n, step);
        case 2: return interleave<2> (objects, runs, n, step);
        case 3: return interleave<3> (objects, runs, n, step);
        default: return interleave<CompressorDetector::maxRuns> (objects, runs, n, step);
    }
}
} // namespace

void CompressorDetector::detectRuns (CompressorDetector* const* detectors, int count, float* const* runs, int n) noexcept
{
    SidechainFilter* filters[maxRuns];
    float* filtered[maxRuns];
    DetectorEnvelope* envelopes[maxRuns];
    int filterCount = 0;
    for (int k = 0; k < count; ++k)
    {
        if (detectors[k]->sidechainOn != 0)
        {
            filters[filterCount] = &detectors[k]->sidechain;
            filtered[filterCount++] = runs[k];
        }
        envelopes[k] = &detectors[k]->envelope;
    }

    interleaveRuns (filters, filterCount, filtered, n, [] (SidechainFilter& filter, float x) { return filter.tick (x); });
    for (int k = 0; k < count; ++k)
        detectors[k]->gainChangesOfRun (runs[k], n);

    interleaveRuns (envelopes, count, runs, n, [] (DetectorEnvelope& envelope, float gainDb) { return envelope.follow (gainDb); });
    for (int k = 0; k < count; ++k)
        detectors[k]->gainsOfRun (runs[k], n);
}

// The side chain's outputs in, the gain changes in dB out.
void CompressorDetector::gainChangesOfRun (float* run, int n) const noexcept
{
    const int vectorEnd = n & ~3;
    for (int i = 0; i < vectorEnd; i += 4)
        _mm_storeu_ps (run + i, gainComputer.computeGain4 ({ _mm_loadu_ps (run + i) }).v);
    for (int i = vectorEnd; i < n; ++i)
        run[i] = gainComputer.computeGain (run[i]);
}

// The envelope's states in, the linear gains out.
void CompressorDetector::gainsOfRun (float* run, int n) noexcept
{
    const int vectorEnd = n & ~3;
    for (int i = 0; i < vectorEnd; i += 4)
        _mm_storeu_ps (run + i, gainsFor (Float4 { _mm_loadu_ps (run + i) }).v);
    for (int i = vectorEnd; i < n; ++i)
        run[i] = gainFor (run[i]);
}

// A gain in dB that holds (most often the make-up alone, below the knee) gives the factor it
// gave last time, without the power.
float CompressorDetector::gainFor (float reductionSquared) noexcept
{
    const float decibels = makeup - std::sqrt (reductionSquared);
    if (bitwiseEqual (decibels, lastGain.decibels))
        return lastGain.gain;

    const float gain = GainComputer::decibelsToGain (decibels);
    lastGain = { decibels, gain };
    return gain;
}

Float4 CompressorDetector::gainsFor (Float4 reductionsSquared) noexcept
{
    const Float4 decibels = makeup - sqrt4 (reductionsSquared);
    std::int32_t lastBits;
    std::memcpy (&lastBits, &lastGain.decibels, sizeof lastBits);
    const __m128i same = _mm_cmpeq_epi32 (_mm_castps_si128 (decibels.v), _mm_set1_epi32 (lastBits));
    if (_mm_movemask_ps (_mm_castsi128_ps (same)) == 0xf)
        return splat (lastGain.gain);

    const Float4 gains = dbToGain4 (decibels);
    lastGain = { lane3 (decibels), lane3 (gains) };
    return gains;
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
