#pragma once

#include "engine/LinearSmoother.h"
#include "engine/dsp/AllpassDelay.h"
#include "engine/dsp/CrossfadeDelay.h"
#include "engine/dsp/DampedComb.h"
#include "engine/dsp/ModulatedDelay.h"
#include "engine/dsp/MultiTapDelay.h"
#include "engine/dsp/ReverbNetwork.h"
#include "engine/dsp/SimdBiquad.h"
#include "engine/dsp/SlicedLineClear.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

// The engine's stereo algorithmic reverb, fully wet, computed on four-lane vectors: pre-delay,
// pre-EQ, early-reflection taps per side, an all-pass diffuser, a late network per side (damped
// combs and a modulated delay), an output all-pass and a post-EQ, mixed from early and late
// parts and spread between stereo and mono. Three reverb types select three tuned networks.
//
// Threads: setSampleRate, clear and process belong to the audio side (process on the audio
// thread; setSampleRate and clear only while no process runs). The request functions may be
// called from any thread (requestClear too): each stores its value in an atomic, and process
// takes the values up at the start of its next block. setDecayTarget is called on the audio thread (or before the
// first block).
class alignas (16) AlgorithmicReverb
{
public:
    static constexpr int combsPerSide = 5;

    // Frames of input buffer; process splits longer blocks.
    static constexpr int maxChunkFrames = 131072;

    // Line frames a requested clear zeroes per frame of audio processed: about 2 % of a block's
    // duration at 192 kHz, and the whole reverb cleared in about 57 ms of audio at any rate.
    static constexpr int clearFramesPerFrame = 64;

    // The stepped EQ values, pre-EQ then post-EQ.
    enum EqParameter
    {
        preEqFrequency,
        preEqQ,
        preEqGain,
        postEqFrequency,
        postEqQ,
        postEqGain,
        eqParameterCount
    };

    // Values that take effect at a defined moment: EQ frequency (Hz), Q and gain (dB), EQ types
    // (SimdBiquad types 0..4) and the reverb type (0..2).
    struct SteppedSettings
    {
        float eq[eqParameterCount] {};
        std::int32_t preEqType = 0;
        std::int32_t postEqType = 0;
        std::int32_t reverbType = 0;
    };

    // The eight smoothed settings, each ramping over 256 steps.
    struct Smoothers
    {
        LinearSmoother preDelay;  // ms
        LinearSmoother decay;     // s
        LinearSmoother damping;   // Hz
        LinearSmoother spread;    // 0..1
        LinearSmoother modRate;   // Hz
        LinearSmoother modDepth;  // 0..1
        LinearSmoother diffusion; // 0..1
        LinearSmoother erLrMix;   // 0..1
    };

    AlgorithmicReverb (float preDelayMs, float decaySeconds, float dampingHz, float spread, float modRateHz);
    ~AlgorithmicReverb();

    AlgorithmicReverb (const AlgorithmicReverb&) = delete;
    AlgorithmicReverb& operator= (const AlgorithmicReverb&) = delete;

    // Sizes every line and builds the networks for a rate; the same rate again changes nothing.
    // Only while no process runs.
    void setSampleRate (float rate);

    // Silences every line and filter; settings, loaded type and LFO phases stay. On the audio
    // thread, or while no process runs.
    void clear() noexcept;

    // The same silence, asked for from any thread without waiting: process takes the request up
    // at its next block and clears the lines a slice per block, outputting silence until the
    // whole reverb is clear.
    void requestClear() noexcept { requests.clears.fetch_add (1, std::memory_order_relaxed); }
    bool isClearing() const noexcept { return lineClear.isRunning(); }

    // Asked for from any thread when a stage is prepared or a state restored: at its next block
    // the reverb takes up the requested settings and the decay target and starts there, with no
    // ramp, so a ramp only ever runs between two settings somebody asked for.
    void requestSettle() noexcept { requests.settles.fetch_add (1, std::memory_order_relaxed); }

    // Silence the reverb need not compute: no setting moves, and the reverb is clear or its
    // output has stayed below -120 dB with zero input for as long as a sound takes through all
    // its lines. A block of zero input (every bit zero) then outputs zeros and only moves the
    // LFOs on; the next input is processed as usual.
    bool isResting() const noexcept { return quietFrames >= framesBeforeRest && nothingMoves(); }

    // In place on channels[0] (left) and channels[1] (right), n frames, fully wet. Audio thread.
    void process (float* const* channels, int n) noexcept;

    // Audio thread (or before the first block): the decay ramps there over 256 samples.
    void setDecayTarget (float seconds) noexcept { smoothers.decay.setTarget (seconds); }

    //==============================================================================
    // The preset step's writers, callable from any thread; taken up at the next block.
    void requestPreDelay (float ms) noexcept { store (requests.preDelay, ms); }
    void requestDamping (float hz) noexcept { store (requests.damping, hz); }
    void requestSpread (float amount) noexcept { store (requests.spread, amount); }
    void requestModRate (float hz) noexcept { store (requests.modRate, hz); }
    void requestModDepth (float amount) noexcept { store (requests.modDepth, amount); }
    void requestDiffusion (float amount) noexcept { store (requests.diffusion, amount); }
    void requestErLrMix (float lateShare) noexcept { store (requests.erLrMix, lateShare); }

    void requestPreEqFrequency (float hz) noexcept { store (requests.eq[preEqFrequency], hz); }
    void requestPreEqQ (float q) noexcept { store (requests.eq[preEqQ], q); }
    void requestPreEqGain (float db) noexcept { store (requests.eq[preEqGain], db); }
    void requestPostEqFrequency (float hz) noexcept { store (requests.eq[postEqFrequency], hz); }
    void requestPostEqQ (float q) noexcept { store (requests.eq[postEqQ], q); }
    void requestPostEqGain (float db) noexcept { store (requests.eq[postEqGain], db); }

    void requestPreEqType (std::int32_t type) noexcept { store (requests.preEqType, type); }
    void requestPostEqType (std::int32_t type) noexcept { store (requests.postEqType, type); }
    void requestPreEqBypassed (bool bypassed) noexcept { store (requests.preEqBypassed, bypassed); }
    void requestPostEqBypassed (bool bypassed) noexcept { store (requests.postEqBypassed, bypassed); }

    // Types outside 0..2 are brought to the nearest one: the networks exist for these three only.
    void requestReverbType (std::int32_t type) noexcept
    {
        store (requests.reverbType, std::clamp (type, 0, ReverbNetwork::typeCount - 1));
    }

    //==============================================================================
    // Read-only views for tests and measurements; on the audio thread or while no process runs.
    float getSampleRate() const noexcept { return sampleRate; }
    const Smoothers& getSmoothers() const noexcept { return smoothers; }
    SteppedSettings getRequestedSettings() const noexcept;
    const SteppedSettings& getAppliedSettings() const noexcept { return applied; }

    const CrossfadeDelay& getPreDelayLine() const noexcept { return preDelayLine; }
    const MultiTapDelay& getEarlyLeft() const noexcept { return earlyLeft; }
    const MultiTapDelay& getEarlyRight() const noexcept { return earlyRight; }
    const AllpassDelay& getDiffuser() const noexcept { return diffuser; }
    const AllpassDelay& getOutputAllpass() const noexcept { return outputAllpass; }
    const DampedComb& getCombLeft (int k) const noexcept { return combsLeft[k]; }
    const DampedComb& getCombRight (int k) const noexcept { return combsRight[k]; }
    const ModulatedDelay& getModulatedLeft() const noexcept { return modulatedLeft; }
    const ModulatedDelay& getModulatedRight() const noexcept { return modulatedRight; }
    const SimdBiquad& getPreEq() const noexcept { return preEq; }
    const SimdBiquad& getPostEq() const noexcept { return postEq; }
    const ReverbNetwork& getNetwork (int type) const noexcept { return networks[type]; }
    int getCombPairCount() const noexcept { return (int) combPairCount; }
    Float4 getCombGain() const noexcept { return combGain; }
    int getLoadedType() const noexcept { return loadedType; }

private:
    // Written by any thread, read by the audio thread at the start of each block. Relaxed
    // atomics: each value is handed over on its own, so a preset written during a block may be
    // seen partly applied for one block.
    struct Requests
    {
        std::atomic<float> preDelay, damping, spread, modRate, modDepth, diffusion, erLrMix;
        std::atomic<float> eq[eqParameterCount];
        std::atomic<std::int32_t> preEqType, postEqType, reverbType;
        std::atomic<bool> preEqBypassed, postEqBypassed;

        // Counts requestClear calls; a count not yet taken up starts a clear.
        std::atomic<std::uint32_t> clears { 0 };
        // Counts requestSettle calls; a count not yet taken up jumps the smoothers.
        std::atomic<std::uint32_t> settles { 0 };
    };

    static_assert (std::atomic<float>::is_always_lock_free && std::atomic<std::int32_t>::is_always_lock_free
                       && std::atomic<bool>::is_always_lock_free && std::atomic<std::uint32_t>::is_always_lock_free,
                   "the audio thread must never wait for a preset write");

    // Per-sample mix values of one frame.
    struct FrameMix
    {
        Float4 spread, erLrMix, diffusion;
    };

    // Frames of a slice, run stage by stage.
    static constexpr int sliceFrames = 128;

    // The settings of the late lines that ramp during a slice.
    struct SliceMotion
    {
        bool decay, damping, modulation;
    };

    // Each stage's signals for a slice of frames: a line runs over a whole slice at a time
    // (its state in registers, its memory read in few streams), one after another.
    struct SliceScratch
    {
        FrameMix mix[sliceFrames];
        Float4 directLeft[sliceFrames], directRight[sliceFrames];
        Float4 earlyLeft[sliceFrames], earlyRight[sliceFrames];
        Float4 networkLeft[sliceFrames], networkRight[sliceFrames];
        Float4 combSumLeft[sliceFrames], combSumRight[sliceFrames];
        Float4 modulatedLeft[sliceFrames], modulatedRight[sliceFrames];

        // A stereo pair per frame on its way through an all-pass (the diffuser's, then the
        // output's).
        Float4 stereo[sliceFrames];

        // While the decay ramps: each frame's decay as the loops take it, and each damped
        // loop's feedback gain of each frame, in the order of forEachLoop.
        Float4 decayMilliseconds[sliceFrames];
        Float4 loopGains[2 * combsPerSide + 2][sliceFrames];

        // While the damping ramps: each damped loop's low-pass of each frame, in the same order.
        Float4 lowpassCoefficients[2 * combsPerSide + 2][sliceFrames];
        Float4 lowpassInputGains[2 * combsPerSide + 2][sliceFrames];

        // While the modulation rate or depth ramps: each modulated delay's LFO increment and
        // depth of each frame, left then right.
        Float4 lfoIncrements[2][sliceFrames];
        Float4 modulationDepths[2][sliceFrames];

        // While the spread ramps: the left early taps' gains of each entry and frame.
        Float4 tapGains[MultiTapDelay::maxTapEntries][sliceFrames];
    };

    template <typename T>
    static void store (std::atomic<T>& destination, T value) noexcept
    {
        destination.store (value, std::memory_order_relaxed);
    }

    bool isPrepared() const noexcept { return networksBuilt && inputBuffer != nullptr; }

    void buildNetworks (Float4 rate);
    void releaseNetworks() noexcept;
    void setReverbType (int type) noexcept;
    void applySpread (Float4 spreadAmount) noexcept;

    // Every damped loop: comb k of each side for k = 0..4, then both modulated delays.
    template <typename Action>
    void forEachLoop (Action action) noexcept;

    void setDecay (Float4 seconds) noexcept;
    static Float4 decayMilliseconds (Float4 seconds) noexcept;
    void setDamping (Float4 hz) noexcept;
    void setModRate (Float4 hz) noexcept;
    void setModDepth (Float4 amount) noexcept;
    void refreshSettings() noexcept;
    Float4 preDelaySamples (float ms) const noexcept;

    void silenceFilters() noexcept;
    bool nothingMoves() const noexcept;
    void rest (float* const* channels, int n) noexcept;
    void trackSilence (bool inputWasSilent, const float* const* channels, int n) noexcept;
    bool continueClearing (int n) noexcept;

    void takeUpRequests() noexcept;
    void settleIfRequested() noexcept;
    void applyBlockSettings() noexcept;
    FrameMix advanceFrameSettings() noexcept;
    void applyEqRequests() noexcept;
    void startEqRamp (int parameter, float value) noexcept;
    void processFrames (float* const* channels, int n) noexcept;
    void workOutLoopGains (int count) noexcept;
    void processSlice (float* const* channels, int first, int count) noexcept;
    SliceMotion runEarlyStages (int first, int count) noexcept;
    void keepTapGains (int frame) noexcept;
    void keepLowpasses (int frame) noexcept;
    void keepModulation (int frame) noexcept;
    void feedNetworks (Float4 directL, Float4 directR, Float4 diffused, Float4 diffusion, Float4& networkL,
                       Float4& networkR) noexcept;
    Float4 lateSums (Float4 combSumLeft, Float4 combSumRight, Float4 modulatedL, Float4 modulatedR) const noexcept;
    void writeOutput (float* const* channels, int frame, Float4 earlyL, Float4 earlyR, const FrameMix& mix, Float4 late) noexcept;

    float sampleRate = 0.0f;
    Float4 sampleRateVector {};

    MultiTapDelay earlyLeft, earlyRight;
    CrossfadeDelay preDelayLine;
    AllpassDelay diffuser;
    AllpassDelay outputAllpass;

    unsigned combPairCount = 0;
    DampedComb combsLeft[combsPerSide];
    DampedComb combsRight[combsPerSide];
    ModulatedDelay modulatedLeft, modulatedRight;

    SimdBiquad preEq, postEq;

    Smoothers smoothers;

    Requests requests;

    // The requested stepped values as taken at this block's start, and those last applied.
    // Audio thread only.
    SteppedSettings taken;
    bool takenPreEqBypassed = false;
    bool takenPostEqBypassed = false;
    std::uint32_t clearsTaken = 0;
    std::uint32_t settlesTaken = 0;
    SteppedSettings applied;

    // Every line of the reverb; a requested clear runs through it a slice per block.
    SlicedLineClear lineClear;

    // Frames of zero input with the output below -120 dB, counted up to framesBeforeRest, the
    // frames a sound takes through every line. A clear sets it there at once.
    int quietFrames = 0;
    int framesBeforeRest = 0;

    // Two splats per frame: capacity maxChunkFrames frames.
    Float4* inputBuffer = nullptr;

    SliceScratch scratch;

    Float4 combGain {};

    ReverbNetwork networks[ReverbNetwork::typeCount];
    int loadedType = 2;
    bool networksBuilt = false;
};
