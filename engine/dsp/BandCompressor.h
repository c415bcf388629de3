#pragma once

#include "engine/dsp/CompressorDetector.h"
#include "engine/dsp/GainComputer.h"
#include "engine/dsp/LookaheadDelay.h"

// One stereo-linked dynamics unit: look-ahead delay of the audio, a detector fed from both
// channels some lead time ahead of the audio, the detector's gain on both channels and a soft
// limiter at 0 dBFS on each. Its rings are allocated at construction; nothing allocates later.
class BandCompressor
{
public:
    struct Settings
    {
        int sampleRate;
        float lookaheadTime, leadTime; // seconds
        float sidechainCorner;         // Hz
        float ratio, threshold, knee;  // threshold and knee in dB
        float attack, release;         // seconds
        float limiterKnee;             // dB
    };

    BandCompressor() = default;
    BandCompressor (const BandCompressor&) = delete;
    BandCompressor& operator= (const BandCompressor&) = delete;

    // Full set-up; the only operation that clears the rings and the detector state.
    void configure (const Settings& settings) noexcept;

    // New rate with the stored times; rings, filter and envelope keep their contents.
    void setSampleRate (int newRate) noexcept;

    void setAttack (float seconds) noexcept { detector.setAttack (seconds); }
    void setRelease (float seconds) noexcept { detector.setRelease (seconds); }
    void setRatio (float ratio) noexcept { detector.setRatio (ratio); }
    void setThreshold (float decibels) noexcept { detector.setThreshold (decibels); }
    void setMode (bool automaticMakeup) noexcept { detector.setMode (automaticMakeup); }

    // One stereo sample in place. A compressor that was never configured passes it unchanged.
    void processSample (float& left, float& right) noexcept;
    // n stereo samples in place, the same as n calls of processSample: each step runs over a
    // run of samples, so the levels, the gains and the limiter work four samples at a time.
    void processBlock (float* left, float* right, int n) noexcept;
    // The same for up to four compressors, each on its own pair of channels, with their
    // detectors advancing together.
    static void processBlocks (BandCompressor* const* compressors, int count, float* const* left, float* const* right, int n) noexcept;

    // Whether every ring in use will go on returning its last input: with the detector's state
    // unchanged by a constant input, the compressor then gives the same output forever.
    bool delaysAreSteady() const noexcept;
    bool sideChainIsQuiet() const noexcept { return detector.sideChainIsQuiet(); }
    bool sideChainStaysQuiet (int n) const noexcept { return detector.sideChainStaysQuiet (n); }
    void repeatSideChainInput (int n) noexcept { detector.repeatSideChainInput (n); }

    int getLookahead() const noexcept { return lookahead; }
    int getLead() const noexcept { return lead; }
    int getDetectorDelay() const noexcept { return detectorDelay.getDelay(); }
    const CompressorDetector& getDetector() const noexcept { return detector; }
    const GainComputer& getLimiter() const noexcept { return limiter; }

    static constexpr float limiterRatio = 3.4028235e38f;

private:
    // The longest run of samples processBlock takes in one step.
    static constexpr int runFrames = 64;

    void updateDelays() noexcept;
    static void processRuns (BandCompressor* const* compressors, int count, float* const* left, float* const* right, int n) noexcept;
    // Delays the audio and writes the detector's input.
    void startRun (float* left, float* right, float* detectorInput, int n) noexcept;
    // Applies the gains and the limiter.
    void finishRun (float* left, float* right, const float* gains, int n) const noexcept;
    static float levelOf (float left, float right) noexcept;
    float limit (float y) const noexcept;
    Float4 limit4 (Float4 y) const noexcept;

    int unconfigured = 1;
    int sampleRate = 44100;
    int lookahead = 0;
    int lead = 0;
    float lookaheadTime = 0.0f;
    float leadTime = 0.0f;
    bool audioDelayed = true;
    bool detectorDelayed = true;
    LookaheadDelay detectorDelay;
    LookaheadDelay leftDelay;
    LookaheadDelay rightDelay;
    CompressorDetector detector;
    GainComputer limiter;
};
