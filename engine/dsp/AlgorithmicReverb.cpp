/*
 * Runs a stereo algorithmic reverb in four-lane SIMD vectors. Input passes through a crossfading
 * pre-delay and a pre-EQ, then into multi-tap early-reflection lines and a diffusing all-pass.
 * From there it goes through pairs of damped combs and a modulated delay per side, an output
 * all-pass and a post-EQ, and is written out as a wet mix of early and late sound. Other threads
 * write settings into atomic requests; each block, takeUpRequests copies them into smoother
 * targets and the taken set, and the block, slice and frame helpers move them into the stages.
 * setSampleRate must run first to size the lines and build the networks, and until then process
 * outputs silence. Line clears, silence tracking and a resting state let silent input skip work.
 */
#include "engine/dsp/AlgorithmicReverb.h"

#include "engine/dsp/BitwiseEqual.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace
{
// Builds a Float4 from four lane values in order, lane 0 first, and can be used in constant
// expressions.
constexpr Float4 lanes (float a, float b, float c, float d) noexcept { return Float4 { __m128 { a, b, c, d } }; }

// Multiplied onto comb and modulated lanes, so the four lanes of a side are summed with the signs
// +, -, +, -.
constexpr Float4 alternatingSigns = lanes (1.0f, -1.0f, 1.0f, -1.0f);

// Seconds and gains per lane, turned into frames by setSampleRate. Lanes 0 and 2 share one time
// and gain, and lanes 1 and 3 share the other.
constexpr Float4 outputAllpassSeconds = lanes (0.00938f, 0.011f, 0.00938f, 0.011f);
constexpr Float4 outputAllpassGains = lanes (-0.6f, 0.6f, -0.6f, 0.6f);

// Each lane of a side's LFO runs slightly off the modulation rate, and reads slightly off its depth.
constexpr Float4 modRateOffsetsLeft = lanes (-0.02f, -0.01f, 0.0f, 0.01f);
constexpr Float4 modRateOffsetsRight = lanes (0.01f, 0.0f, -0.01f, -0.02f);
constexpr Float4 modDepthOffsetsLeft = lanes (-0.05f, -0.03f, 0.0f, -0.02f);
constexpr Float4 modDepthOffsetsRight = lanes (-0.02f, 0.0f, -0.03f, -0.05f);

// The modulated read swings by up to 15 ms at full depth.
constexpr float modDepthSeconds = 0.015f;

// Each line's length in seconds. setSampleRate sizes the lines from these values and sums them,
// with the all-pass counted twice, into framesBeforeRest.
constexpr float preDelayLineSeconds = 0.31f;
constexpr float earlyLineSeconds = 0.08f;
constexpr float allpassLineSeconds = 0.1f;
constexpr float combLineSeconds = 0.196f;
constexpr float modulatedLineSeconds = 0.5f;

// Rounds up, so a line is never shorter than its length in seconds: 44100 Hz × 0.1 s gives a line
// of about 4410 frames.
int framesFor (float rate, float seconds)
{
    return (int) std::ceil (rate * seconds);
}

// A whole delay of the line's last frame still reads both frames of its pair correctly.
Float4 longestDelayOf (const FractionalDelay& line) noexcept
{
    return splat ((float) (line.getLength() - 1));
}

// Flush-to-zero and denormals-are-zero for the scope of a block: a dying tail would otherwise
// spend its last seconds in slow subnormal arithmetic in every feedback loop.
class ScopedFlushDenormals
{
public:
    // saved is a member initialiser, so it reads MXCSR before this body sets the flush bits, and
    // the destructor restores exactly the earlier mode.
    ScopedFlushDenormals() noexcept { _mm_setcsr (saved | flushBits); }
    ~ScopedFlushDenormals() { _mm_setcsr (saved); }

    // A copy would restore the saved mode a second time when it is destroyed.
    ScopedFlushDenormals (const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator= (const ScopedFlushDenormals&) = delete;

private:
    static constexpr unsigned flushBits = 0x8040; // FTZ | DAZ
    const unsigned saved = _mm_getcsr();
};

// Every bit zero: a negative zero counts as input.
bool isAllZero (const float* const* channels, int n) noexcept
{
    return allBitsZero (channels[0], n) && allBitsZero (channels[1], n);
}

void silence (float* const* channels, int n) noexcept
{
    // Both channels are always written, because the reverb only handles stereo.
    for (int c = 0; c < 2; ++c)
        std::memset (channels[c], 0, (std::size_t) n * sizeof (float));
}
} // namespace

//==============================================================================
AlgorithmicReverb::AlgorithmicReverb (float preDelayMs, float decaySeconds, float dampingHz, float spread, float modRateHz)
    : inputBuffer (allocFloat4 (2 * (std::size_t) maxChunkFrames))
{
    // The crossfade moves by this step each frame, so a pre-delay fade lasts fadeLength frames.
    preDelayLine.fadeStep = splat (1.0f / (float) CrossfadeDelay::fadeLength);

    // The smoothers start at their values instead of ramping to them. Mod depth 0.25, diffusion 1
    // and ER/LR mix 0.5 are fixed starting values, not constructor arguments.
    smoothers.preDelay.jumpTo (preDelayMs);
    smoothers.decay.jumpTo (decaySeconds);
    smoothers.damping.jumpTo (dampingHz);
    smoothers.spread.jumpTo (spread);
    smoothers.modRate.jumpTo (modRateHz);
    smoothers.modDepth.jumpTo (0.25f);
    smoothers.diffusion.jumpTo (1.0f);
    smoothers.erLrMix.jumpTo (0.5f);

    // The recorded EQ state starts as the filters are built (a peak at 1000 Hz, Q 0.1, 0 dB),
    // so that any first request that differs from the filter reaches it.
    for (int p = 0; p < eqParameterCount; ++p)
    {
        const bool isFrequency = p == preEqFrequency || p == postEqFrequency;
        const bool isQ = p == preEqQ || p == postEqQ;
        applied.eq[p] = isFrequency ? 1000.0f : (isQ ? 0.1f : 0.0f);
    }

    applied.preEqType = SimdBiquad::peak;
    applied.postEqType = SimdBiquad::peak;
    applied.reverbType = 0;
    // taken starts equal to applied, so no EQ or type change is seen until a request differs.
    taken = applied;

    // The requests mirror the starting values, so the first takeUpRequests sets the same targets
    // and starts no ramp.
    requestPreDelay (preDelayMs);
    requestDamping (dampingHz);
    requestSpread (spread);
    requestModRate (modRateHz);
    requestModDepth (smoothers.modDepth.target);
    requestDiffusion (smoothers.diffusion.target);
    requestErLrMix (smoothers.erLrMix.target);

    for (int p = 0; p < eqParameterCount; ++p)
        store (requests.eq[p], applied.eq[p]);

    requestPreEqType (applied.preEqType);
    requestPostEqType (applied.postEqType);
    requestReverbType (applied.reverbType);
    requestPreEqBypassed (false);
    requestPostEqBypassed (false);

    // Every line is registered with lineClear, so one clear reaches the pre-delay, early, all-pass
    // and loop lines alike.
    for (FractionalDelay* line : std::initializer_list<FractionalDelay*> { &preDelayLine, &earlyLeft, &earlyRight, &diffuser, &outputAllpass })
        lineClear.addLine (*line);

    forEachLoop ([this] (DampedComb& loop) { lineClear.addLine (loop); });
}

AlgorithmicReverb::~AlgorithmicReverb()
{
    // inputBuffer came from allocFloat4 and goes back through freeAligned.
    freeAligned (inputBuffer);
    releaseNetworks();
}

AlgorithmicReverb::SteppedSettings AlgorithmicReverb::getRequestedSettings() const noexcept
{
    // Each field is loaded on its own with relaxed order. A set written while it is being read can
    // therefore mix old and new values, though each single value is whole.
    SteppedSettings s;
    for (int p = 0; p < eqParameterCount; ++p)
        s.eq[p] = requests.eq[p].load (std::memory_order_relaxed);

    s.preEqType = requests.preEqType.load (std::memory_order_relaxed);
    s.postEqType = requests.postEqType.load (std::memory_order_relaxed);
    s.reverbType = requests.reverbType.load (std::memory_order_relaxed);
    return s;
}

//==============================================================================
void AlgorithmicReverb::setSampleRate (float rate)
{
    // An unchanged rate keeps the lines, the networks and their contents as they are.
    if (rate == sampleRate)
        return;

    // Settings written before the first block (the initial preset) size the pre-delay and pick the type.
    takeUpRequests();

    sampleRate = rate;
    sampleRateVector = splat (rate);

    // The networks depend on the rate, so the old ones are released and new ones built before any
    // line reads their times.
    releaseNetworks();
    buildNetworks (sampleRateVector);

    // After the resize the pre-delay jumps straight to the target, with no crossfade.
    preDelayLine.resize (framesFor (rate, preDelayLineSeconds));
    preDelayLine.jumpToDelay (preDelaySamples (smoothers.preDelay.target));

    earlyLeft.resize (framesFor (rate, earlyLineSeconds));
    earlyRight.resize (framesFor (rate, earlyLineSeconds));
    diffuser.resize (framesFor (rate, allpassLineSeconds));

    // Each comb and modulated line keeps its own copy of the rate for its setting methods;
    // setModRate, for example, divides by line.sampleRate.
    for (int k = 0; k < combsPerSide; ++k)
    {
        for (DampedComb* comb : { &combsLeft[k], &combsRight[k] })
        {
            comb->resize (framesFor (rate, combLineSeconds));
            comb->sampleRate = sampleRateVector;
        }
    }

    for (ModulatedDelay* line : { &modulatedLeft, &modulatedRight })
    {
        line->resize (framesFor (rate, modulatedLineSeconds));
        line->sampleRate = sampleRateVector;
    }

    outputAllpass.resize (framesFor (rate, allpassLineSeconds));
    // The sum of the line lengths is 1.286 s, which at 48 kHz gives about 61,728 frames of quiet
    // before the reverb may rest.
    framesBeforeRest = framesFor (rate, preDelayLineSeconds + earlyLineSeconds + 2.0f * allpassLineSeconds
                                            + combLineSeconds + modulatedLineSeconds);
    // At 48 kHz this gives about 450 frames in lanes 0 and 2 and 528 frames in lanes 1 and 3.
    outputAllpass.setDelay (outputAllpassSeconds * rate);
    outputAllpass.allpassGain = outputAllpassGains;

    preEq.setSampleRate (sampleRateVector);
    postEq.setSampleRate (sampleRateVector);

    // Without its memory the reverb stays silent (process checks the same).
    if (! isPrepared())
        return;

    // Loads the requested type into the resized lines, which also clears them. refreshSettings
    // then brings pre-delay, decay, damping and modulation up to the smoothers' values.
    setReverbType (taken.reverbType);
    refreshSettings();
}

void AlgorithmicReverb::clear() noexcept
{
    // Starts a clear and runs it to the end at once, so the lines are zero when clear returns.
    // Setting quietFrames to framesBeforeRest marks the state as already quiet.
    lineClear.start();
    lineClear.advance (std::numeric_limits<long long>::max());
    silenceFilters();
    quietFrames = framesBeforeRest;
}

void AlgorithmicReverb::silenceFilters() noexcept
{
    // Zeroes each loop's lowpass state and both EQs; the delay-line contents belong to lineClear.
    forEachLoop ([] (DampedComb& loop) { loop.lowpassState = float4Zero; });
    preEq.reset();
    postEq.reset();
}

// While the lines are cleared nothing ticks, so no half-cleared line rings out old content.
bool AlgorithmicReverb::continueClearing (int n) noexcept
{
    // Each host frame clears clearFramesPerFrame line frames, and the caller outputs silence until
    // the whole clear is done. When it ends, the filters are zeroed as in clear, so no filter
    // rings out state from before.
    if (! lineClear.advance ((long long) n * clearFramesPerFrame))
        return false;

    silenceFilters();
    quietFrames = framesBeforeRest;
    return true;
}

//==============================================================================
void AlgorithmicReverb::buildNetworks (Float4 rate)
{
    // Writing build(...) && complete calls build for every type even after one fails.
    // networksBuilt holds only when all of them succeed.
    bool complete = true;
    for (int type = 0; type < ReverbNetwork::typeCount; ++type)
        complete = networks[type].build (type, rate) && complete;

    networksBuilt = complete;
}

void AlgorithmicReverb::releaseNetworks() noexcept
{
    // Runs on every rate change and on destruction; with no built networks there is nothing to
    // release.
    if (! networksBuilt)
        return;

    networksBuilt = false;
    for (auto& network : networks)
        network.release();
}

void AlgorithmicReverb::setReverbType (int type) noexcept
{
    // applySpread reads loadedType to find the network whose tap offsets it scales.
    loadedType = type;
    const ReverbNetwork& network = networks[type];
    // The early entries split in half: both sides take the first h times, the left gets the first
    // h gains and the right the next h. For 16 entries, h is 8.
    const int h = (int) network.earlyEntryCount / 2;

    earlyLeft.setTapCount (h);
    earlyRight.setTapCount (h);
    for (int i = 0; i < h; ++i)
    {
        earlyLeft.setTapDelays (i, network.earlyTimes[i]);
        earlyLeft.tapGains[i] = network.earlyGains[i];
        earlyRight.setTapDelays (i, network.earlyTimes[i]);
        earlyRight.tapGains[i] = network.earlyGains[h + i];
    }

    // The left gains set just above are replaced by gains for the current spread.
    applySpread (splat (smoothers.spread.current));

    diffuser.setDelay (network.diffuserTimes);
    diffuser.allpassGain = network.diffuserGains;

    // A comb lane reaching past its line (type 0's longest lane at 48 kHz and above) is
    // shortened by setDelay to the longest delay the line reads correctly, by at most about 0.006 ms.
    combPairCount = network.combCount / 2;
    // The combs split the same way: the first combPairCount delays go to the left combs and the
    // rest to the right.
    for (unsigned i = 0; i < combPairCount; ++i)
    {
        combsLeft[i].setDelay (network.combTimes[i]);
        combsRight[i].setDelay (network.combTimes[combPairCount + i]);
    }

    // lateSums uses combGain, and processSlice signs it per lane for the comb pairs.
    combGain = network.combGain;

    modulatedLeft.setDelay (network.modulatedTimes);
    modulatedRight.setDelay (network.modulatedTimes);

    // Every loop's gain is worked out again for the new loops from the current decay.
    setDecay (splat (smoothers.decay.current));
    // The new network starts from silence: clear runs to completion and zeroes the filters.
    clear();
}

void AlgorithmicReverb::applySpread (Float4 spreadAmount) noexcept
{
    const ReverbNetwork& network = networks[loadedType];
    const int h = (int) network.earlyEntryCount / 2;
    const Float4 unspread = float4One - spreadAmount;

    // 10^((offset * spread + 1 - spread) / 20): at full spread each left tap moves by its level
    // offset in dB, with none every left tap is raised by 1 dB.
    for (int i = 0; i < h; ++i)
    {
        // At spread 0.5 and an offset of -3 dB, decibels = -1.5 + 0.5 = -1, and exp4 (0.115129255
        // × -1) ≈ 0.891 scales the tap's gain. The constant is ln 10 / 20, which makes exp equal
        // to 10^(dB/20).
        const Float4 decibels = network.earlyLevelOffsets[h + i] * spreadAmount + unspread;
        earlyLeft.tapGains[i] = exp4 (splat (0.115129255f) * decibels) * network.earlyGains[h + i];
    }
}

//==============================================================================
template <typename Action>
void AlgorithmicReverb::forEachLoop (Action action) noexcept
{
    // Visits every comb, left then right for each k, including combs the loaded type does not run,
    // then the two modulated lines. This order is the loop numbering of the scratch arrays: comb k
    // left is 2k, right is 2k + 1, and the modulated left line is 2 × combsPerSide.
    for (int k = 0; k < combsPerSide; ++k)
    {
        action (combsLeft[k]);
        action (combsRight[k]);
    }

    action (modulatedLeft);
    action (modulatedRight);
}

void AlgorithmicReverb::setDecay (Float4 seconds) noexcept
{
    const Float4 milliseconds = decayMilliseconds (seconds);
    // Every loop, whether it runs or not, gets the gain for the new decay.
    forEachLoop ([milliseconds] (DampedComb& loop)
                 { loop.gain = DampedComb::decayGain (loop.decayExponentNumerator(), milliseconds); });
}

// A decay of a millisecond or less counts as a millisecond.
Float4 AlgorithmicReverb::decayMilliseconds (Float4 seconds) noexcept
{
    // For example, 0.0005 s becomes 1 ms and 1.8 s becomes 1800 ms.
    return max4 (seconds, splat (0.001f)) * splat (1000.0f);
}

void AlgorithmicReverb::setDamping (Float4 hz) noexcept
{
    forEachLoop ([hz] (DampedComb& loop) { loop.setDampingFrequency (hz); });
}

void AlgorithmicReverb::setModRate (Float4 hz) noexcept
{
    // The LFO's phase stays in its table only while the increment is in [0, table length).
    const auto setIncrement = [] (ModulatedDelay& line, Float4 laneHz)
    {
        // For example, 0.5 Hz at 48 kHz with a 1024-entry table gives about 0.0107 entries per
        // frame. A lane offset that takes the rate below zero is clamped to an increment of 0.
        const Float4 increment = (laneHz * line.lfo.tableLength) / line.sampleRate;
        line.lfo.increment = max4 (min4 (increment, line.lfo.tableLength - float4One), float4Zero);
    };

    setIncrement (modulatedLeft, hz + modRateOffsetsLeft);
    setIncrement (modulatedRight, hz + modRateOffsetsRight);
}

void AlgorithmicReverb::setModDepth (Float4 amount) noexcept
{
    // Full depth at 48 kHz is 720 frames of swing, and each lane then moves by its small offset, a
    // fraction of a frame.
    const Float4 d = amount * splat (sampleRate * modDepthSeconds);
    modulatedLeft.setDepth (d + modDepthOffsetsLeft);
    modulatedRight.setDepth (d + modDepthOffsetsRight);
}

void AlgorithmicReverb::refreshSettings() noexcept
{
    // The pre-delay fades to its target, while the other loop settings take the smoothers' next
    // values.
    preDelayLine.crossfadeTo (preDelaySamples (smoothers.preDelay.target));
    setDecay (smoothers.decay.nextVector());
    setDamping (smoothers.damping.nextVector());
    setModRate (smoothers.modRate.nextVector());
    setModDepth (smoothers.modDepth.nextVector());
}

Float4 AlgorithmicReverb::preDelaySamples (float ms) const noexcept
{
    // For example, 20 ms at 48 kHz is 960 frames. The delay is clamped to the line's last readable
    // frame.
    return min4 (splat (ms / 1000.0f * sampleRate), longestDelayOf (preDelayLine));
}

//==============================================================================
void AlgorithmicReverb::process (float* const* channels, int n) noexcept
{
    // A negative frame count is treated as an empty block.
    n = std::max (n, 0);

    // Before setSampleRate, or after a failed build, the output is silence and not the input.
    if (! isPrepared())
    {
        silence (channels, n);
        return;
    }

    // Scoped to this call, so the host's floating-point mode comes back when process returns.
    const ScopedFlushDenormals flushDenormals;

    // The order matters. The requests are taken first, then applyBlockSettings acts on the taken
    // values, and then a settle jumps to the targets that were just set.
    takeUpRequests();
    applyBlockSettings();
    settleIfRequested();

    // While a clear runs, the block is silenced and no stage ticks.
    if (lineClear.isRunning() && ! continueClearing (n))
    {
        silence (channels, n);
        return;
    }

    // Checked before any chunk overwrites the channels with output.
    const bool inputIsSilent = isAllZero (channels, n);
    // Resting with silent input: the output is silence and only the LFOs move on.
    if (isResting() && inputIsSilent)
    {
        rest (channels, n);
        return;
    }

    // Chunks never exceed maxChunkFrames, because inputBuffer holds only that many stereo frames.
    for (int start = 0; start < n; start += maxChunkFrames)
    {
        float* const chunk[2] = { channels[0] + start, channels[1] + start };
        processFrames (chunk, std::min (n - start, maxChunkFrames));
    }

    // Judged on the input flag and on the output just written.
    trackSilence (inputIsSilent, channels, n);
}

bool AlgorithmicReverb::nothingMoves() const noexcept
{
    // True only when no smoother ramps, no EQ request is waiting, no pre-delay fade runs and both
    // EQs are settled.
    const Smoothers& s = smoothers;
    for (const LinearSmoother* smoother : { &s.preDelay, &s.decay, &s.damping, &s.spread, &s.modRate, &s.modDepth, &s.diffusion, &s.erLrMix })
        if (smoother->isRamping())
            return false;

    for (int p = 0; p < eqParameterCount; ++p)
        if (! (taken.eq[p] == applied.eq[p]))
            return false;

    return ! preDelayLine.isFading() && preEq.isSettled() && postEq.isSettled();
}

// With every line clear, running the block would write zeros and leave the state as it is,
// but for the LFOs, which move on.
void AlgorithmicReverb::rest (float* const* channels, int n) noexcept
{
    silence (channels, n);
    modulatedLeft.lfo.skip (n);
    modulatedRight.lfo.skip (n);
}

void AlgorithmicReverb::trackSilence (bool inputWasSilent, const float* const* channels, int n) noexcept
{
    constexpr float quietest = 1.0e-6f; // -120 dB

    // quiet holds only if the input was silent and every output sample is below 1e-6 in magnitude;
    // the outer loop stops at the first loud channel.
    bool quiet = inputWasSilent;
    for (int c = 0; c < 2 && quiet; ++c)
        for (int i = 0; i < n; ++i)
            quiet = quiet && std::abs (channels[c][i]) < quietest;

    // Quiet frames add up to framesBeforeRest and stop there, and any loud frame restarts the
    // count at 0. The sum is done in long long, so adding n cannot overflow int.
    quietFrames = quiet ? (int) std::min<long long> ((long long) quietFrames + n, framesBeforeRest) : 0;
}

void AlgorithmicReverb::takeUpRequests() noexcept
{
    const auto load = [] (const auto& value) { return value.load (std::memory_order_relaxed); };

    smoothers.preDelay.setTarget (load (requests.preDelay));
    smoothers.damping.setTarget (load (requests.damping));
    smoothers.spread.setTarget (load (requests.spread));
    smoothers.modRate.setTarget (load (requests.modRate));
    smoothers.modDepth.setTarget (load (requests.modDepth));
    smoothers.diffusion.setTarget (load (requests.diffusion));
    smoothers.erLrMix.setTarget (load (requests.erLrMix));

    taken = getRequestedSettings();
    takenPreEqBypassed = load (requests.preEqBypassed);
    takenPostEqBypassed = load (requests.postEqBypassed);

    // clears is a counter, so any change since the last block starts one clear, however many
    // requests came in between.
    const std::uint32_t clears = load (requests.clears);
    if (clears != clearsTaken)
    {
        clearsTaken = clears;
        lineClear.start();
    }
}

void AlgorithmicReverb::settleIfRequested() noexcept
{
    // Works like the clear counter: any number of settle requests between blocks leads to one
    // settle.
    const std::uint32_t settles = requests.settles.load (std::memory_order_relaxed);
    if (settles == settlesTaken)
        return;

    settlesTaken = settles;
    // Every smoother jumps to its target, and each stage takes its value at once, with no ramp and
    // no pre-delay crossfade. The EQs and the reverb type are left alone.
    for (LinearSmoother* smoother : { &smoothers.preDelay, &smoothers.decay, &smoothers.damping, &smoothers.spread,
                                      &smoothers.modRate, &smoothers.modDepth, &smoothers.diffusion,
                                      &smoothers.erLrMix })
        smoother->jumpToTarget();

    preDelayLine.jumpToDelay (preDelaySamples (smoothers.preDelay.target));
    applySpread (smoothers.spread.nextVector());
    setDecay (smoothers.decay.nextVector());
    setDamping (smoothers.damping.nextVector());
    setModRate (smoothers.modRate.nextVector());
    setModDepth (smoothers.modDepth.nextVector());
}

void AlgorithmicReverb::applyBlockSettings() noexcept
{
    // A type change reloads the network through setReverbType, which also clears the lines, so the
    // old tail is dropped.
    if (taken.reverbType != applied.reverbType)
    {
        applied.reverbType = taken.reverbType;
        setReverbType (applied.reverbType);
    }

    // A new pre-delay waits for a running fade to end; the smoother's own ramp is never followed.
    if (smoothers.preDelay.isRamping() && ! preDelayLine.isFading())
    {
        // If a fade is still running, this stays pending and is checked again on the next block.
        smoothers.preDelay.jumpToTarget();
        preDelayLine.crossfadeTo (preDelaySamples (smoothers.preDelay.target));
    }

    if (taken.preEqType != applied.preEqType)
    {
        applied.preEqType = taken.preEqType;
        preEq.setFilterType (applied.preEqType);
    }

    if (taken.postEqType != applied.postEqType)
    {
        applied.postEqType = taken.postEqType;
        postEq.setFilterType (applied.postEqType);
    }

    // Bypass is only set when it changes.
    if (takenPreEqBypassed != preEq.isBypassed())
        preEq.setBypassed (takenPreEqBypassed);

    if (takenPostEqBypassed != postEq.isBypassed())
        postEq.setBypassed (takenPostEqBypassed);
}

AlgorithmicReverb::FrameMix AlgorithmicReverb::advanceFrameSettings() noexcept
{
    // Read before nextVector, which can end the ramp, so the spread's last step still reaches the
    // taps.
    const bool spreadRamping = smoothers.spread.isRamping();
    FrameMix mix;
    mix.spread = smoothers.spread.nextVector();
    mix.erLrMix = smoothers.erLrMix.nextVector();
    mix.diffusion = smoothers.diffusion.nextVector();

    if (spreadRamping)
        applySpread (mix.spread);

    // These stay off while nothing ramps, so their per-frame cost is paid only during a change.
    if (smoothers.damping.isRamping())
        setDamping (smoothers.damping.nextVector());

    if (smoothers.modRate.isRamping())
        setModRate (smoothers.modRate.nextVector());

    if (smoothers.modDepth.isRamping())
        setModDepth (smoothers.modDepth.nextVector());

    return mix;
}

void AlgorithmicReverb::applyEqRequests() noexcept
{
    for (int p = 0; p < eqParameterCount; ++p)
    {
        // Written so that a NaN on either side counts as a difference.
        if (! (taken.eq[p] == applied.eq[p]))
        {
            applied.eq[p] = taken.eq[p];
            startEqRamp (p, applied.eq[p]);
        }
    }
}

void AlgorithmicReverb::startEqRamp (int parameter, float value) noexcept
{
    // Indices below postEqFrequency belong to the pre-EQ. Index modulo 3 selects frequency, Q and
    // then gain, so each EQ's three parameters must sit in that order, starting at a multiple of
    // three.
    SimdBiquad& eq = parameter < postEqFrequency ? preEq : postEq;

    switch (parameter % 3)
    {
        case 0:  eq.setFrequency (splat (value)); break;
        case 1:  eq.setQ (splat (value)); break;
        default: eq.setGain (dbToGain4 (splat (value))); break;
    }
}

void AlgorithmicReverb::processFrames (float* const* channels, int n) noexcept
{
    // Copied first so that each output sample can overwrite its channels.
    interleaveSplat (channels, 2, n, inputBuffer);

    // The requests stand for the whole block, so they start their ramps before its first frame.
    applyEqRequests();

    // The last slice takes whatever frames remain and may be shorter than sliceFrames.
    for (int first = 0; first < n; first += sliceFrames)
        processSlice (channels, first, std::min (sliceFrames, n - first));
}

// Each loop's gains for the slice's decays in one pass, the last one left in force as setDecay
// would leave it; a comb the loaded type does not run takes only that last one.
void AlgorithmicReverb::workOutLoopGains (int count) noexcept
{
    // loopsRun counts the combs of the loaded type in forEachLoop's numbering. The modulated
    // lines, from 2 × combsPerSide onward, always run.
    const int loopsRun = (int) (2 * combPairCount);
    int loop = 0;
    forEachLoop ([this, count, loopsRun, &loop] (DampedComb& l)
    {
        const bool runs = loop < loopsRun || loop >= 2 * combsPerSide;
        Float4* const gains = scratch.loopGains[loop++];
        const Float4 numerator = l.decayExponentNumerator();
        // For a comb that does not run, only k = count - 1 is computed; with a 16-frame slice that
        // is k = 15 alone.
        for (int k = runs ? 0 : count - 1; k < count; ++k)
            gains[k] = DampedComb::decayGain (numerator, scratch.decayMilliseconds[k]);
        l.gain = gains[count - 1];
    });
}

void AlgorithmicReverb::processSlice (float* const* channels, int first, int count) noexcept
{
    // The slice moves through the stages in order: early stages, diffuser, network feed, comb
    // pairs, modulated lines, output all-pass, then mix and post-EQ.
    const SliceMotion motion = runEarlyStages (first, count);

    // Each all-pass runs over the slice on its own: nothing it feeds comes back to it within one.
    for (int k = 0; k < count; ++k)
        scratch.stereo[k] = joinStereo (scratch.earlyLeft[k], scratch.earlyRight[k]);
    diffuser.tickBlock (scratch.stereo, scratch.stereo, count);

    for (int k = 0; k < count; ++k)
    {
        // Each frame blends the direct and diffused signals for the loops. The comb sums are
        // zeroed because tickAddingPair adds into them.
        feedNetworks (scratch.directLeft[k], scratch.directRight[k], scratch.stereo[k], scratch.mix[k].diffusion,
                      scratch.networkLeft[k], scratch.networkRight[k]);
        scratch.combSumLeft[k] = float4Zero;
        scratch.combSumRight[k] = float4Zero;
    }

    const auto settingsOf = [this, motion] (int loop)
    {
        // A setting that was not moving when the slice started is left at its defaults; only a
        // moving one points at its per-frame array.
        DampedComb::TickSettings settings;
        if (motion.decay)
            settings.gains = scratch.loopGains[loop];
        if (motion.damping)
        {
            settings.lowpassCoefficients = scratch.lowpassCoefficients[loop];
            settings.lowpassInputGains = scratch.lowpassInputGains[loop];
        }
        return settings;
    };

    // The comb lanes are summed with alternating signs, so the comb gain carries those signs into
    // tickAddingPair.
    const Float4 signedCombGain = combGain * alternatingSigns;
    for (unsigned j = 0; j < combPairCount; ++j)
        DampedComb::tickAddingPair ({ combsLeft[j], scratch.networkLeft, scratch.combSumLeft, settingsOf ((int) (2 * j)) },
                                    { combsRight[j], scratch.networkRight, scratch.combSumRight, settingsOf ((int) (2 * j + 1)) },
                                    count, signedCombGain);

    const auto modulationOf = [this, motion] (int side)
    {
        // Per-frame LFO increments and depths are passed only when either one was ramping at the
        // slice's start.
        return motion.modulation ? ModulatedDelay::ModulationSettings { scratch.lfoIncrements[side], scratch.modulationDepths[side] }
                                 : ModulatedDelay::ModulationSettings {};
    };

    modulatedLeft.tickBlock (scratch.networkLeft, scratch.modulatedLeft, count, settingsOf (2 * combsPerSide), modulationOf (0));
    modulatedRight.tickBlock (scratch.networkRight, scratch.modulatedRight, count, settingsOf (2 * combsPerSide + 1),
                              modulationOf (1));

    // The late pair is formed here from each side's comb sum and modulated lanes.
    for (int k = 0; k < count; ++k)
        scratch.stereo[k] = lateSums (scratch.combSumLeft[k], scratch.combSumRight[k], scratch.modulatedLeft[k], scratch.modulatedRight[k]);
    outputAllpass.tickBlock (scratch.stereo, scratch.stereo, count);

    // Each frame is written back over its input, which processFrames saved into inputBuffer.
    for (int k = 0; k < count; ++k)
        writeOutput (channels, first + k, scratch.earlyLeft[k], scratch.earlyRight[k], scratch.mix[k], scratch.stereo[k]);
}

// The early stages frame by frame up to the pre-EQ, with each frame's settings; each early line
// then runs over the slice on its own. Every setting that ramps at the slice's start is kept for
// each frame (a ramp that ends inside the slice leaves its last value), for the stages that take
// it frame by frame.
AlgorithmicReverb::SliceMotion AlgorithmicReverb::runEarlyStages (int first, int count) noexcept
{
    // Only spread moves the tap gains, and it moves only the left taps.
    const bool tapGainsMove = smoothers.spread.isRamping();
    const SliceMotion motion { smoothers.decay.isRamping(), smoothers.damping.isRamping(),
                               smoothers.modRate.isRamping() || smoothers.modDepth.isRamping() };

    // The pre-delay takes no setting that moves inside a block.
    for (int k = 0; k < count; ++k)
        scratch.stereo[k] = joinStereo (inputBuffer[2 * (first + k)], inputBuffer[2 * (first + k) + 1]);
    // The pre-delay runs over the whole slice in one call, because its setting does not change
    // within a block.
    preDelayLine.tickBlock (scratch.stereo, scratch.stereo, count);

    for (int k = 0; k < count; ++k)
    {
        // Steps spread, ER/LR mix and diffusion, plus damping and modulation while they ramp, once
        // per frame.
        scratch.mix[k] = advanceFrameSettings();
        if (motion.decay)
            scratch.decayMilliseconds[k] = smoothers.decay.isRamping() ? decayMilliseconds (smoothers.decay.nextVector())
                                                                       : scratch.decayMilliseconds[k - 1];
        if (tapGainsMove)
            keepTapGains (k);
        if (motion.damping)
            keepLowpasses (k);
        if (motion.modulation)
            keepModulation (k);

        // The pre-EQ runs frame by frame because its coefficients can ramp; the left is read from
        // lane 0 and the right from lane 2.
        const Float4 direct = preEq.tick (scratch.stereo[k]);
        scratch.directLeft[k] = splatLane0 (direct);
        scratch.directRight[k] = splatLane2 (direct);
    }

    // The tickBlock call takes one pointer per tap entry, each to that entry's per-frame gains.
    const Float4* tapGains[MultiTapDelay::maxTapEntries];
    for (int e = 0; e < MultiTapDelay::maxTapEntries; ++e)
        tapGains[e] = scratch.tapGains[e];

    // The right early line never takes per-frame gains, because applySpread changes only the left
    // taps.
    earlyLeft.tickBlock (scratch.directLeft, scratch.earlyLeft, count, tapGainsMove ? tapGains : nullptr);
    earlyRight.tickBlock (scratch.directRight, scratch.earlyRight, count);

    // Runs after decayMilliseconds has been filled for every frame of the slice.
    if (motion.decay)
        workOutLoopGains (count);

    return motion;
}

void AlgorithmicReverb::keepTapGains (int frame) noexcept
{
    // Copies all maxTapEntries entries, including those beyond the loaded tap count.
    for (int e = 0; e < MultiTapDelay::maxTapEntries; ++e)
        scratch.tapGains[e][frame] = earlyLeft.tapGains[e];
}

void AlgorithmicReverb::keepLowpasses (int frame) noexcept
{
    int loop = 0;
    // Uses the same loop numbering as forEachLoop and workOutLoopGains.
    forEachLoop ([this, frame, &loop] (DampedComb& l)
    {
        scratch.lowpassCoefficients[loop][frame] = l.lowpassCoefficient;
        scratch.lowpassInputGains[loop++][frame] = l.lowpassInputGain;
    });
}

void AlgorithmicReverb::keepModulation (int frame) noexcept
{
    scratch.lfoIncrements[0][frame] = modulatedLeft.lfo.increment;
    scratch.lfoIncrements[1][frame] = modulatedRight.lfo.increment;
    scratch.modulationDepths[0][frame] = modulatedLeft.getDepth();
    scratch.modulationDepths[1][frame] = modulatedRight.getDepth();
}

void AlgorithmicReverb::feedNetworks (Float4 directL, Float4 directR, Float4 diffused, Float4 diffusion,
                                      Float4& networkL, Float4& networkR) noexcept
{
    // At diffusion 0.8, each side gets 0.2 of its direct signal and 0.8 of the diffused one.
    const Float4 direct = float4One - diffusion;
    networkL = directL * direct + splatLane0 (diffused) * diffusion;
    networkR = directR * direct + splatLane2 (diffused) * diffusion;
}

// Each side's comb and modulated-delay lanes with alternating signs, summed, as a stereo pair.
Float4 AlgorithmicReverb::lateSums (Float4 combSumLeft, Float4 combSumRight, Float4 modulatedL, Float4 modulatedR) const noexcept
{
    // Only the modulated lanes are scaled here; the comb sums already carry signedCombGain from
    // tickAddingPair.
    const Float4 lateL = sumLanes (combGain * modulatedL * alternatingSigns + combSumLeft);
    const Float4 lateR = sumLanes (combGain * modulatedR * alternatingSigns + combSumRight);
    return joinStereo (lateL, lateR);
}

void AlgorithmicReverb::writeOutput (float* const* channels, int frame, Float4 earlyL, Float4 earlyR, const FrameMix& mix,
                                     Float4 late) noexcept
{
    // The post-EQ filters the late left and right in place, before the mix.
    Float4 postL = splatLane0 (late);
    Float4 postR = splatLane2 (late);
    postEq.tick (postL, postR);

    // At ER/LR mix 0.5, early sound is weighted 0.707 × 0.5 × 1.1 ≈ 0.39 and late sound 0.5 × 1.1
    // = 0.55.
    const Float4 earlyShare = float4One - mix.erLrMix;
    const Float4 wetL = (earlyL * float4Point707 * earlyShare + postL * mix.erLrMix) * 1.1f;
    const Float4 wetR = (earlyR * float4Point707 * earlyShare + postR * mix.erLrMix) * 1.1f;
    // At spread 0 both channels receive only this shared term; at spread 1 it vanishes and each
    // side keeps its own wet signal.
    const Float4 mono = monoSum (wetL, wetR) * (float4One - mix.spread);

    // Only lane 0 of each result is written to the channel.
    channels[0][frame] = lane0 (wetL * mix.spread + mono);
    channels[1][frame] = lane0 (wetR * mix.spread + mono);
}
