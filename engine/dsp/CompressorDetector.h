#pragma once

#include "engine/dsp/DetectorEnvelope.h"
#include "engine/dsp/GainComputer.h"
#include "engine/dsp/SidechainFilter.h"

// Turns a compressor's detector signal into a linear gain: optional side-chain high pass,
// soft-knee gain computer, attack/release smoothing of the squared reduction and automatic
// make-up of half the reduction at 0 dBFS.
class CompressorDetector
{
public:
    struct Settings
    {
        int sampleRate;
        float ratio, threshold, knee;
        float attack, release;
        float sidechainCorner;
    };

    // Full set-up: clears the state, turns the automatic make-up and the side chain on.
    void setUp (const Settings& settings) noexcept;

    // New rate for the side chain and the envelope; the signal state is kept.
    void setSampleRate (int newRate) noexcept;

    void setAttack (float seconds) noexcept;
    void setRelease (float seconds) noexcept;
    void setRatio (float newRatio) noexcept;
    void setThreshold (float decibels) noexcept;
    void setMode (bool automaticMakeup) noexcept;

    // The most detectors detectRuns takes at once.
    static constexpr int maxRuns = 4;

    float detect (float x) noexcept;
    // Runs of n detections each, in place (detector inputs in, gains out), of up to maxRuns
    // detectors; each the same as n calls of its detect. The side chains' and envelopes'
    // recursions of all the detectors advance together, so that their latencies overlap; the
    // levels and the powers of ten run four samples to a vector.
    static void detectRuns (CompressorDetector* const* detectors, int count, float* const* runs, int n) noexcept;
    void reset() noexcept;

    // A constant input can keep the side chain's last bits cycling long after its output stopped
    // mattering. These tell whether it did stop mattering: its last output, or n more outputs
    // for a repeat of its last input, lie below the gain curve, so they change nothing.
    bool sideChainIsQuiet() const noexcept;
    bool sideChainStaysQuiet (int n) const noexcept;
    // Feeds the side chain n more samples of its last input.
    void repeatSideChainInput (int n) noexcept;

    float getMakeup() const noexcept { return makeup; }
    const GainComputer& getGainComputer() const noexcept { return gainComputer; }
    const DetectorEnvelope& getEnvelope() const noexcept { return envelope; }
    const SidechainFilter& getSidechain() const noexcept { return sidechain; }

private:
    // The linear gain last computed and the gain in dB it was computed from; 0 dB gives
    // exactly 1.
    struct LastGain
    {
        float decibels = 0.0f;
        float gain = 1.0f;
    };

    void updateMakeup() noexcept;
    void gainChangesOfRun (float* run, int n) const noexcept;
    void gainsOfRun (float* run, int n) noexcept;
    float gainFor (float reductionSquared) noexcept;
    Float4 gainsFor (Float4 reductionsSquared) noexcept;
    // Feeds the filter n more samples of its last input; whether all stayed below the curve.
    bool repeatLastInput (SidechainFilter& filter, int n) const noexcept;

    int sampleRate = 44100;
    float makeup = 0.0f;
    int mode = 0;
    SidechainFilter sidechain;
    GainComputer gainComputer;
    DetectorEnvelope envelope;
    int sidechainOn = 0;
    LastGain lastGain;
};
