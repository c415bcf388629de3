/*
 * Processes the master section. process first checks for settled silence; if there is none it runs
 * frames one by one through processFrame while any smoother ramps, and in runs of up to 64 frames
 * through processSteadyRun once all stand still. Both paths apply drive after the crossover split,
 * then the three band compressors, the weighted sum, the sum compressor and the output law.
 * activeSlots points into setA or setB, as chosen by selectBandSet. updateBands pushes new
 * thresholds and ratios into those compressors only when the compression amount moved or the set
 * changed. After an all-zero block whose last sample left the crossover and envelopes
 * bit-identical, later silent blocks with the same settings repeat the stored output frame.
 */
#include "engine/dsp/PelkProcessor.h"

#include "engine/dsp/BitwiseEqual.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793;

// Look-ahead given to every set A compressor; set B gets zero.
constexpr float lookaheadTimeA = 0.02f;
constexpr float limiterKnee = 3.0f;

// Fixed per-slot design: the lead time (set A only), side-chain corner and knee, plus attack and
// release that are scaled by the character factors.
struct SlotDesign
{
    float leadTimeA;
    float sidechainCorner;
    float knee;
    float attack, release; // before the character factors
};

constexpr SlotDesign slotDesigns[PelkProcessor::slotCount] = {
    { 0.02f, 34.4f, 8.4f, 0.018206645f, 0.12016386f },
    { 0.0092f, 84.8f, 10.4f, 0.006372326f, 0.12562585f },
    { 0.0056f, 20.0f, 7.4f, 0.00009103323f, 0.106508866f },
    { 0.02f, 20.0f, 10.0f, 0.008192991f, 0.0873919f },
};

// E.g. normalised ratio 0 gives 1:1 and 0.5 gives 10.5:1; threshold 0.59 gives 48 * 0.59 - 48 =
// -19.68 dB.
float ratioFromNormalised (float r) { return 19.0f * r + 1.0f; }
float thresholdFromNormalised (float t) { return 48.0f * t - 48.0f; }

// Light, medium or heavy: below 0.33, up to 0.66, above.
float characterFactor (float selector, float light, float heavy)
{
    if (selector < 0.33f)
        return light;
    if (selector > 0.66f)
        return heavy;
    return 1.0f;
}
} // namespace

double PelkProcessor::coefficientAt (double hz, int rate) noexcept
{
    // E.g. 1698 Hz at 48000 gives 2 sin(0.1111), about 0.222.
    return 2.0 * std::sin (pi * hz / (double) rate);
}

PelkProcessor::PelkProcessor (float rate)
    : sampleRate (rate)
{
    bassWeight.jumpTo (0.8f);
    midWeight.jumpTo (0.8f);
    trebleWeight.jumpTo (0.8f);
    drive.jumpTo (0.35f);
    outputGain.jumpTo (1.0f);
    compressionAmount.jumpTo (1.0f);
    makeupAmount.jumpTo (0.0f);

    crossover.prepare ((int) sampleRate);
    // Seeded here because configureBandCompressors reads them; selectBandSet then recomputes them
    // through updateBands, since activeBandsCurrent is still false.
    bandValues.thresholds = { 0.59f, 0.68f, 0.54f, 0.62f };
    bandValues.ratios = { 0.73f, 0.29f, 0.51f, 0.70f };

    configureBandCompressors();
    selectBandSet();
}

template <typename Function>
void PelkProcessor::forEachCompressor (Function&& f)
{
    // Both sets, so the inactive set is already at the new rate when it is switched in.
    for (auto* set : { &setA, &setB })
        for (auto& compressor : *set)
            f (compressor);
}

void PelkProcessor::configureBandCompressors() noexcept
{
    const int rate = (int) sampleRate;
    for (int slot = 0; slot < slotCount; ++slot)
    {
        const auto& design = slotDesigns[slot];
        BandCompressor::Settings settings { rate,
                                            lookaheadTimeA,
                                            design.leadTimeA,
                                            design.sidechainCorner,
                                            ratioFromNormalised (bandValues.ratios[(size_t) slot]),
                                            thresholdFromNormalised (bandValues.thresholds[(size_t) slot]),
                                            design.knee,
                                            design.attack * attackFactor(),
                                            design.release * releaseFactor(),
                                            limiterKnee };
        setA[(size_t) slot].configure (settings);

        // Set B is otherwise identical, with no look-ahead and no lead time.
        settings.lookaheadTime = 0.0f;
        settings.leadTime = 0.0f;
        setB[(size_t) slot].configure (settings);
    }
}

bool PelkProcessor::setSampleRate (float newRate) noexcept
{
    // A change of 1 Hz or less returns false and restarts nothing, e.g. 44100 to 44100.5.
    if (std::fabs (newRate - sampleRate) <= 1.0f)
        return false;

    sampleRate = newRate;
    const int rate = (int) sampleRate;
    crossover.prepare (rate);
    forEachCompressor ([rate] (BandCompressor& c) { c.setSampleRate (rate); });
    return true;
}

void PelkProcessor::clear() noexcept
{
    crossover.prepare ((int) sampleRate);
    // Configuring is what empties a compressor; it also resets the modes and the band values,
    // which are put back at once, into the active set as a new selection would.
    configureBandCompressors();
    // Configuring reset the modes, so the current mode is applied again before the active set is
    // refreshed.
    setCompressionMode (compressionMode);
    selectBandSet();
}

void PelkProcessor::resetSmoothers() noexcept
{
    for (auto* smoother : { &bassWeight, &midWeight, &trebleWeight, &drive, &outputGain, &compressionAmount, &makeupAmount })
    {
        smoother->rampLength = 256;
        smoother->jumpToTarget();
    }
}

void PelkProcessor::setDrive (float x) noexcept
{
    // E.g. x = 0 gives 0.01 and x = 1 gives 2.0.
    drive.rampLength = 256;
    drive.setTarget (1.99f * x + 0.01f);
}

void PelkProcessor::setCompressionMode (float x) noexcept
{
    compressionMode = x;
    const bool on = compressionModeOn();
    // Only the three band slots of each set take the mode; the sum slot is never passed it here.
    for (auto* set : { &setB, &setA })
        for (int slot = lowSlot; slot <= highSlot; ++slot)
            (*set)[(size_t) slot].setMode (on);
}

void PelkProcessor::setBandSet (float x) noexcept
{
    bandSetSwitch = x;
    selectBandSet();
}

void PelkProcessor::selectBandSet() noexcept
{
    // Exactly 0.5 selects set A.
    auto& set = bandSetSwitch >= 0.5f ? setA : setB;
    for (size_t slot = 0; slot < slotCount; ++slot)
        activeSlots[slot] = &set[slot];
    // Clearing the flag makes updateBands write into the newly active compressors even when the
    // amount has not moved.
    activeBandsCurrent = false;
    updateBands();
}

void PelkProcessor::updateBands() noexcept
{
    // Called every block and every sample: the settings only move while the amount ramps.
    const float amount = compressionAmount.current;
    if (activeBandsCurrent && amount == activeBandsAmount)
        return;

    activeBandsAmount = amount;
    activeBandsCurrent = true;
    // E.g. with amount 1 (c = 0) and ratioFactor 1, every threshold is -48 dB and the low ratio is
    // 19 * 0.82 + 1 = 16.58; with amount 0 the low slot gets -6.72 dB and 3.66. The heavy
    // ratioFactor of 3 gives the sum slot 19 * 3 + 1 = 58 at amount 1.
    const float c = 1.0f - amount;
    const float b = ratioFactor();

    auto& t = bandValues.thresholds;
    auto& r = bandValues.ratios;
    t[lowSlot] = 48.0f * (0.86f * c) - 48.0f;
    t[midSlot] = 48.0f * (0.84f * c) - 48.0f;
    t[highSlot] = 48.0f * (0.84f * c) - 48.0f;
    t[sumSlot] = 48.0f * (0.89f * c) - 48.0f;
    r[lowSlot] = 19.0f * b * (0.82f - 0.68f * c) + 1.0f;
    r[midSlot] = 19.0f * b * (0.88f - 0.78f * c) + 1.0f;
    r[highSlot] = 19.0f * b * (0.27f - 0.14000002f * c) + 1.0f;
    r[sumSlot] = 19.0f * b * (1.0f - 0.87f * c) + 1.0f;

    // Every slot, the sum slot included, gets its ratio before its threshold.
    for (size_t slot = 0; slot < slotCount; ++slot)
        activeSlots[slot]->setRatio (r[slot]);
    for (size_t slot = 0; slot < slotCount; ++slot)
        activeSlots[slot]->setThreshold (t[slot]);
}

// With the default character of 0.5 each factor is 1.
float PelkProcessor::attackFactor() const noexcept { return characterFactor (attackCharacter, 0.3f, 2.4f); }
float PelkProcessor::releaseFactor() const noexcept { return characterFactor (releaseCharacter, 0.3f, 2.4f); }
float PelkProcessor::ratioFactor() const noexcept { return characterFactor (ratioCharacter, 0.2f, 3.0f); }

void PelkProcessor::setTimesOfActiveBandSlots() noexcept
{
    // Called every process call; the sum slot keeps the times it was configured with.
    const float fa = attackFactor();
    const float fr = releaseFactor();
    for (int slot = lowSlot; slot <= highSlot; ++slot)
    {
        activeSlots[(size_t) slot]->setAttack (fa * slotDesigns[slot].attack);
        activeSlots[(size_t) slot]->setRelease (fr * slotDesigns[slot].release);
    }
}

PelkProcessor::FrameSettings PelkProcessor::nextSettings() noexcept
{
    FrameSettings settings;
    // Each smoother advances one step per call, so the frame path and the run path consume the
    // ramps differently.
    settings.gain = outputGain.next();
    settings.drive = drive.next();
    settings.bass = bassWeight.next();
    settings.mid = midWeight.next();
    settings.treble = trebleWeight.next();
    const float amount = compressionAmount.next();
    const float makeup = makeupAmount.next();

    // With the compression mode off the amount counts as 0.
    settings.sumFactor = 1.0f + (compressionModeOn() ? amount : 0.0f);
    settings.outputLaw = compressionModeOn() ? 1.0f - 0.5f * amount : makeup * 10.0f + 1.0f;
    return settings;
}

PelkProcessor::BandFrame PelkProcessor::splitBands (float inLeft, float inRight, float d) noexcept
{
    // Both channels share one stereo crossover as two lanes; drive scales the split bands, not the
    // input.
    const auto bands = crossover.split (Double2 { (double) inLeft, (double) inRight });
    const Double2 low = bands.low * (double) d, mid = bands.mid * (double) d, high = bands.high * (double) d;
    return { { (float) low[0], (float) mid[0], (float) high[0] }, { (float) low[1], (float) mid[1], (float) high[1] } };
}

float PelkProcessor::sumOfBands (float low, float mid, float high, const FrameSettings& settings) noexcept
{
    // Mid is weighted 0.9 and treble 1.2 before the per-band weights, and the sum is formed in
    // double.
    const float sum = (float) ((double) low * settings.bass + (double) mid * (double) 0.9f * settings.mid
                               + (double) high * (double) 1.2f * settings.treble);
    return sum * settings.sumFactor;
}

float PelkProcessor::output (float sum, const FrameSettings& settings) noexcept
{
    return sum * settings.outputLaw * settings.gain;
}

PelkProcessor::Frame PelkProcessor::processFrame (float inLeft, float inRight) noexcept
{
    const auto settings = nextSettings();
    // Runs after nextSettings so the compressors follow this frame's compression amount.
    updateBands();

    auto bands = splitBands (inLeft, inRight, settings.drive);
    for (int slot = lowSlot; slot <= highSlot; ++slot)
        activeSlots[(size_t) slot]->processSample (bands.left[slot], bands.right[slot]);

    float sumL = sumOfBands (bands.left[lowSlot], bands.left[midSlot], bands.left[highSlot], settings);
    float sumR = sumOfBands (bands.right[lowSlot], bands.right[midSlot], bands.right[highSlot], settings);
    activeSlots[sumSlot]->processSample (sumL, sumR);
    return { output (sumL, settings), output (sumR, settings) };
}

// The frames of processFrame with settings that stand still: each compressor in turn runs
// over the whole run.
void PelkProcessor::processSteadyRun (const float* inL, const float* inR, float* outL, float* outR, int n) noexcept
{
    const auto settings = nextSettings();
    updateBands();

    // Sized by runFrames, so n must not exceed 64, which processFrames ensures. The sumSlot row
    // later holds the sum.
    alignas (16) float leftRuns[slotCount][runFrames];
    alignas (16) float rightRuns[slotCount][runFrames];
    float* left[slotCount] = { leftRuns[0], leftRuns[1], leftRuns[2], leftRuns[3] };
    float* right[slotCount] = { rightRuns[0], rightRuns[1], rightRuns[2], rightRuns[3] };
    for (int i = 0; i < n; ++i)
    {
        const auto bands = splitBands (inL[i], inR != nullptr ? inR[i] : 0.0f, settings.drive);
        for (int slot = lowSlot; slot <= highSlot; ++slot)
        {
            left[slot][i] = bands.left[slot];
            right[slot][i] = bands.right[slot];
        }
    }

    // All band rows are handed over at once, before any sum is formed, because each frame's sum
    // needs every band.
    BandCompressor::processBlocks (activeSlots.data(), sumSlot, left, right, n);

    for (int i = 0; i < n; ++i)
    {
        left[sumSlot][i] = sumOfBands (left[lowSlot][i], left[midSlot][i], left[highSlot][i], settings);
        right[sumSlot][i] = sumOfBands (right[lowSlot][i], right[midSlot][i], right[highSlot][i], settings);
    }
    activeSlots[sumSlot]->processBlock (left[sumSlot], right[sumSlot], n);

    for (int i = 0; i < n; ++i)
    {
        outL[i] = output (left[sumSlot][i], settings);
        if (outR != nullptr)
            outR[i] = output (right[sumSlot][i], settings);
    }
}

// Frame by frame while a setting ramps, in runs once all stand still.
void PelkProcessor::processFrames (const float* inL, const float* inR, float* outL, float* outR, int n) noexcept
{
    int i = 0;
    while (i < n)
    {
        if (settingsAreRamping())
        {
            const auto frame = processFrame (inL[i], inR != nullptr ? inR[i] : 0.0f);
            outL[i] = frame.left;
            if (outR != nullptr)
                outR[i] = frame.right;
            ++i;
            continue;
        }

        // The ramp check runs only at the start of each run; the run length caps at runFrames to
        // fit processSteadyRun's buffers.
        const int run = std::min (runFrames, n - i);
        processSteadyRun (inL + i, inR != nullptr ? inR + i : nullptr, outL + i, outR != nullptr ? outR + i : nullptr, run);
        i += run;
    }
}

void PelkProcessor::process (const float* inL, const float* inR, float* outL, float* outR, int n) noexcept
{
    // Band times are refreshed even when n is zero or negative.
    setTimesOfActiveBandSlots();
    if (n <= 0)
        return;

    const bool idle = isIdleBlock (inL, inR, n);
    // Fast path: each active compressor repeats its side-chain input for n samples instead of
    // processing, and the outputs are filled with the stored frame.
    if (idle && silenceIsSettled() && sideChainsStayQuiet (n))
    {
        for (auto* compressor : activeSlots)
            compressor->repeatSideChainInput (n);
        std::fill (outL, outL + n, settledSilence.frame.left);
        if (outR != nullptr)
            std::fill (outR, outR + n, settledSilence.frame.right);
        return;
    }

    if (! idle)
    {
        processFrames (inL, inR, outL, outR, n);
        // Any signal forgets the settled state.
        settledSilence.reached = false;
        return;
    }

    // A silent block that is not yet settled runs all but its last frame normally. It then
    // compares the state around the last frame to see whether one silent sample changes nothing.
    // With n = 1 the first call does no work.
    processFrames (inL, inR, outL, outR, n - 1);
    const auto stateBefore = signalState();
    const auto lastFrame = processFrame (inL[n - 1], inR != nullptr ? inR[n - 1] : 0.0f);
    outL[n - 1] = lastFrame.left;
    if (outR != nullptr)
        outR[n - 1] = lastFrame.right;
    // A state gone non-finite never counts as settled, so whatever resets it is heard at once.
    settledSilence.reached = bitwiseEqual (stateBefore, signalState()) && delaysAreSteady() && sideChainsAreQuiet()
                             && std::isfinite (lastFrame.left) && std::isfinite (lastFrame.right);
    if (settledSilence.reached)
        settledSilence = { true, stateBefore, silentSettings(), lastFrame };
}

bool PelkProcessor::settingsAreRamping() const noexcept
{
    for (const auto* smoother : { &outputGain, &drive, &bassWeight, &midWeight, &trebleWeight, &compressionAmount, &makeupAmount })
        if (smoother->isRamping())
            return true;
    return false;
}

bool PelkProcessor::isIdleBlock (const float* inL, const float* inR, int n) const noexcept
{
    // Bit tests, so a sample of -0.0 counts as signal and keeps the block off the silent paths.
    return ! settingsAreRamping() && allBitsZero (inL, n) && (inR == nullptr || allBitsZero (inR, n));
}

bool PelkProcessor::silenceIsSettled() const noexcept
{
    return settledSilence.reached && bitwiseEqual (settledSilence.settings, silentSettings())
           && bitwiseEqual (settledSilence.state, signalState());
}

PelkProcessor::SignalState PelkProcessor::signalState() const noexcept
{
    SignalState state { crossover, {} };
    for (size_t slot = 0; slot < slotCount; ++slot)
        state.envelopes[slot] = activeSlots[slot]->getDetector().getEnvelope();
    return state;
}

PelkProcessor::SilentSettings PelkProcessor::silentSettings() const noexcept
{
    // The compression amount's current value is included as well as its target, since updateBands
    // reads current.
    return { outputGain.target, drive.target,         bassWeight.target, midWeight.target,
             trebleWeight.target, compressionAmount.target, compressionAmount.current, makeupAmount.target,
             compressionMode,     sampleRate,               bandSetSwitch };
}

bool PelkProcessor::delaysAreSteady() const noexcept
{
    return std::all_of (activeSlots.begin(), activeSlots.end(), [] (const BandCompressor* c) { return c->delaysAreSteady(); });
}

bool PelkProcessor::sideChainsAreQuiet() const noexcept
{
    return std::all_of (activeSlots.begin(), activeSlots.end(), [] (const BandCompressor* c) { return c->sideChainIsQuiet(); });
}

// Asks each active compressor about the next n samples, not only the present one.
bool PelkProcessor::sideChainsStayQuiet (int n) const noexcept
{
    return std::all_of (activeSlots.begin(), activeSlots.end(), [n] (const BandCompressor* c) { return c->sideChainStaysQuiet (n); });
}
