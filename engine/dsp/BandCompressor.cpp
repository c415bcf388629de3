/*
 * Compresses a stereo signal with lookahead: each frame's level drives a detector, and the
 * detector's gain is applied to audio delayed by the lookahead, after which a limiter caps the
 * result. The detector's input is delayed by lookahead minus lead, so it reacts lead samples
 * before the audio it controls. configure must run first; until then processing leaves samples
 * unchanged. processBlocks batches compressors in runs, each going startRun, one shared detectRuns
 * call, then finishRun.
 */
#include "engine/dsp/BandCompressor.h"

#include <algorithm>
#include <cmath>

namespace
{
// Rounds up, so any positive time gives at least one sample: at 44100 Hz, 1 ms is 44.1 samples,
// which becomes 45.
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

    // The rings are emptied before the delays change, so no samples queued under the old timing
    // come out.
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
    // This is cleared last, after the detector and limiter are set, because while it is nonzero
    // processSample returns early and processBlocks skips this compressor.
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
    // At 48000 Hz, a 5 ms lookahead gives 240 samples and a 2 ms lead gives 96, so the detector
    // ring delays by 144 and the audio rings by 240. Clamping lead to lookahead keeps the detector
    // delay from going negative.
    lookahead = std::min (std::max (secondsToSamples (sampleRate, lookaheadTime), 0), LookaheadDelay::capacity - 1);
    lead = std::min (std::max (secondsToSamples (sampleRate, leadTime), 0), lookahead);
    detectorDelay.setDelay (lookahead - lead);
    leftDelay.setDelay (lookahead);
    rightDelay.setDelay (lookahead);
}

float BandCompressor::levelOf (float left, float right) noexcept
{
    return (float) (0.5 * (std::fabs ((double) left) + std::fabs ((double) right)));
}

void BandCompressor::processSample (float& left, float& right) noexcept
{
    if (unconfigured != 0)
        return;

    const float delayedLeft = audioDelayed ? leftDelay.tick (left) : left;
    const float delayedRight = audioDelayed ? rightDelay.tick (right) : right;
    const float level = levelOf (left, right);
    const float gain = detector.detect (detectorDelayed ? detectorDelay.tick (level) : level);

    left = limit (delayedLeft * gain);
    right = limit (delayedRight * gain);
}

void BandCompressor::processBlock (float* left, float* right, int n) noexcept
{
    BandCompressor* self = this;
    processBlocks (&self, 1, &left, &right, n);
}

void BandCompressor::processBlocks (BandCompressor* const* compressors, int count, float* const* left, float* const* right, int n) noexcept
{
    // The local arrays hold CompressorDetector::maxRuns entries, so count must not exceed that.
    constexpr int maxCount = CompressorDetector::maxRuns;
    BandCompressor* configured[maxCount];
    float* runLeft[maxCount];
    float* runRight[maxCount];
    int used = 0;
    // Unconfigured compressors are left out here, so their buffers stay untouched.
    for (int k = 0; k < count; ++k)
        if (compressors[k]->unconfigured == 0)
        {
            configured[used] = compressors[k];
            runLeft[used] = left[k];
            runRight[used] = right[k];
            ++used;
        }

    // The last run takes whatever is left: n of two and a half runFrames gives two full runs and
    // one half run.
    for (int start = 0; start < n; start += runFrames)
    {
        processRuns (configured, used, runLeft, runRight, std::min (runFrames, n - start));
        for (int k = 0; k < used; ++k)
        {
            runLeft[k] += runFrames;
            runRight[k] += runFrames;
        }
    }
}

void BandCompressor::processRuns (BandCompressor* const* compressors, int count, float* const* left, float* const* right, int n) noexcept
{
    constexpr int maxCount = CompressorDetector::maxRuns;
    // Aligned because finishRun loads the gains four at a time with aligned loads at multiples of
    // four.
    alignas (16) float gains[maxCount][runFrames];
    float* gainRuns[maxCount];
    CompressorDetector* detectors[maxCount];
    for (int k = 0; k < count; ++k)
    {
        gainRuns[k] = gains[k];
        detectors[k] = &compressors[k]->detector;
        // Each gains row holds the detector input after startRun and, once detectRuns has run, the
        // gains that finishRun applies.
        compressors[k]->startRun (left[k], right[k], gains[k], n);
    }

    CompressorDetector::detectRuns (detectors, count, gainRuns, n);

    for (int k = 0; k < count; ++k)
        compressors[k]->finishRun (left[k], right[k], gains[k], n);
}

void BandCompressor::startRun (float* left, float* right, float* detectorInput, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const float level = levelOf (left[i], right[i]);
        detectorInput[i] = detectorDelayed ? detectorDelay.tick (level) : level;
    }
    // The levels above are taken from the undelayed samples, before the audio is delayed in place.
    if (audioDelayed)
        for (int i = 0; i < n; ++i)
        {
            left[i] = leftDelay.tick (left[i]);
            right[i] = rightDelay.tick (right[i]);
        }
}

void BandCompressor::finishRun (float* left, float* right, const float* gains, int n) const noexcept
{
    // Rounds n down to a multiple of four: n = 30 gives 28 frames done as vectors and two done as
    // scalars.
    const int vectorEnd = n & ~3;
    for (int i = 0; i < vectorEnd; i += 4)
    {
        const Float4 gain { _mm_load_ps (gains + i) };
        Float4 yLeft = Float4 { _mm_loadu_ps (left + i) } * gain;
        Float4 yRight = Float4 { _mm_loadu_ps (right + i) } * gain;
        // When isQuiet4 holds, the limiter is skipped for all four frames.
        if (! limiter.isQuiet4 (yLeft, yRight))
        {
            yLeft = limit4 (yLeft);
            yRight = limit4 (yRight);
        }
        _mm_storeu_ps (left + i, yLeft.v);
        _mm_storeu_ps (right + i, yRight.v);
    }
    for (int i = vectorEnd; i < n; ++i)
    {
        left[i] = limit (left[i] * gains[i]);
        right[i] = limit (right[i] * gains[i]);
    }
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

    return y * GainComputer::decibelsToGain (reduction);
}

// Lanes without a reduction pass unchanged, as in limit.
Float4 BandCompressor::limit4 (Float4 y) const noexcept
{
    const Float4 reduction = limiter.computeGain4 (y);
    if (isAllZero (reduction))
        return y;

    // Lanes with zero reduction keep y exactly, rather than y times the converted gain.
    const __m128 unchanged = _mm_cmpeq_ps (reduction.v, float4Zero.v);
    return selectByMask (unchanged, y, y * dbToGain4 (reduction));
}
