#include "engine/sampler/PadVoice.h"

#include "engine/sampler/SampleSource.h"

#include <algorithm>

#include <emmintrin.h>

namespace
{
inline std::int32_t floorToInt (float x) noexcept
{
    const auto truncated = (std::int32_t) x;
    return truncated - (x < (float) truncated ? 1 : 0);
}

constexpr float pcmScale = 32767.0f;

// A voice's positions are running sums of a float step from 0. While fewer than this many
// steps are taken, every such sum is a whole multiple of the step that a double holds exactly
// (a float has 24 significant bits, a double 53), so a position several frames ahead can be
// computed directly and equals what adding the step frame by frame gives.
constexpr double exactSteps = 268435456.0;

// The positions of the next four frames, base + step .. base + 4 step, as floats and as the
// whole frame below each (the frame read last), with each frame's fraction past it.
struct FourPositions
{
    __m128i frame;
    __m128 fraction;
};

FourPositions fourPositionsAfter (double base, __m128d firstTwoSteps, __m128d lastTwoSteps) noexcept
{
    const auto baseTwice = _mm_set1_pd (base);
    const auto firstTwo = _mm_add_pd (baseTwice, firstTwoSteps);
    const auto lastTwo = _mm_add_pd (baseTwice, lastTwoSteps);
    const auto asFloats = _mm_movelh_ps (_mm_cvtpd_ps (firstTwo), _mm_cvtpd_ps (lastTwo));

    // Floor: truncation, one lower where that rounded up (below zero).
    const auto truncated = _mm_cvttps_epi32 (asFloats);
    const auto roundedUp = _mm_castps_si128 (_mm_cmplt_ps (asFloats, _mm_cvtepi32_ps (truncated)));
    const auto frame = _mm_add_epi32 (truncated, roundedUp);

    const auto firstFractions = _mm_cvtpd_ps (_mm_sub_pd (firstTwo, _mm_cvtepi32_pd (frame)));
    const auto lastFractions = _mm_cvtpd_ps (_mm_sub_pd (lastTwo, _mm_cvtepi32_pd (_mm_shuffle_epi32 (frame, _MM_SHUFFLE (1, 0, 3, 2)))));
    return { frame, _mm_movelh_ps (firstFractions, lastFractions) };
}

__m128 interpolated (__m128 older, __m128 newer, __m128 fraction) noexcept
{
    return _mm_add_ps (_mm_mul_ps (older, _mm_sub_ps (_mm_set1_ps (1.0f), fraction)), _mm_mul_ps (newer, fraction));
}

// How many groups of frames, each groupStep further than the last, surely end below limit
// from `from` on, at most `most`: one fewer than the quotient says, which rounding cannot
// make too many.
int groupsSurelyBelow (double limit, double from, double groupStep, int most) noexcept
{
    if (! (groupStep > 0.0 && limit > from))
        return 0;
    const double quotient = (limit - from) / groupStep;
    return quotient > (double) most + 1.0 ? most : std::max (0, (int) quotient - 1);
}

// At a rate of 1 every position is a whole frame, which a float holds exactly below 2^24; the
// fraction is then 0 and each frame interpolated is the older one itself.
constexpr double wholeFramesInAFloat = 16777216.0;

// Writes four stereo frames copied from the window, from `older` on.
template <int channels>
void copyFour (const float* older, float* out) noexcept
{
    const auto first = _mm_loadu_ps (older);
    if constexpr (channels == 1)
    {
        _mm_storeu_ps (out, _mm_unpacklo_ps (first, first));
        _mm_storeu_ps (out + 4, _mm_unpackhi_ps (first, first));
    }
    else
    {
        _mm_storeu_ps (out, first);
        _mm_storeu_ps (out + 4, _mm_loadu_ps (older + 4));
    }
}

// Writes four stereo frames, each interpolated between window frames (frame - 1) and frame,
// both inside the window; the window holds frame j at (j - firstInWindow) * channels.
template <int channels>
void interpolateFour (const float* window, std::int32_t firstInWindow, FourPositions at, float* out) noexcept
{
    alignas (16) std::int32_t older[4];
    _mm_store_si128 (reinterpret_cast<__m128i*> (older),
                     _mm_sub_epi32 (at.frame, _mm_set1_epi32 (firstInWindow + 1)));

    if constexpr (channels == 1)
    {
        // Each lane's two frames are adjacent floats: older at even, newer at odd places.
        const auto pairAt = [window] (std::int32_t index) {
            return _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (window + index)));
        };
        const auto firstTwo = _mm_movelh_ps (pairAt (older[0]), pairAt (older[1]));
        const auto lastTwo = _mm_movelh_ps (pairAt (older[2]), pairAt (older[3]));
        const auto values = interpolated (_mm_shuffle_ps (firstTwo, lastTwo, _MM_SHUFFLE (2, 0, 2, 0)),
                                          _mm_shuffle_ps (firstTwo, lastTwo, _MM_SHUFFLE (3, 1, 3, 1)), at.fraction);
        _mm_storeu_ps (out, _mm_unpacklo_ps (values, values));
        _mm_storeu_ps (out + 4, _mm_unpackhi_ps (values, values));
    }
    else
    {
        // Each lane's two frames are four adjacent floats: older left and right, newer left and right.
        const auto framePairAt = [window] (std::int32_t index) { return _mm_loadu_ps (window + 2 * index); };
        const auto pairs = [&] (int lane, __m128 fractions) {
            const auto a = framePairAt (older[lane]);
            const auto b = framePairAt (older[lane + 1]);
            return interpolated (_mm_movelh_ps (a, b), _mm_movehl_ps (b, a), fractions);
        };
        _mm_storeu_ps (out, pairs (0, _mm_unpacklo_ps (at.fraction, at.fraction)));
        _mm_storeu_ps (out + 4, pairs (2, _mm_unpackhi_ps (at.fraction, at.fraction)));
    }
}

// The targets never overlap the rendered frames or each other, which leaves the loop free
// to be vectorised.
void addScaledFrames (const float* __restrict frames, int numFrames, PadVoice::MixGains gains, float* __restrict bus,
                      float* __restrict roomL, float* __restrict roomR, float* __restrict reverbL,
                      float* __restrict reverbR) noexcept
{
    for (int k = 0; k < numFrames; ++k)
    {
        const float l = frames[2 * k] * gains.panLeft * gains.level;
        const float r = frames[2 * k + 1] * gains.panRight * gains.level;
        bus[2 * k] += l;
        bus[2 * k + 1] += r;
        roomL[k] += l * gains.roomSend;
        roomR[k] += r * gains.roomSend;
        reverbL[k] += l * gains.reverbSend;
        reverbR[k] += r * gains.reverbSend;
    }
}
} // namespace

void PadVoice::startVoice (float newRate, std::int32_t newStartDelay, std::int32_t newBus, float newLevel,
                           float newRoomSend, float newReverbSend, std::int32_t newPad) noexcept
{
    if (source->packed)
    {
        decoder.start (source->packedData);
        std::fill (window, window + PackedSampleDecoder::maxChannels, 0.0f);
        windowFirst = -1;
    }

    rate = newRate;
    startDelay = newStartDelay;
    bus = newBus;
    level = newLevel;
    roomSend = newRoomSend;
    reverbSend = newReverbSend;
    pad = newPad;
    position = 0.0;
    framesInRing = 0;
    playing = true;
}

bool PadVoice::renderFrame (float* out) noexcept
{
    if (! playing)
    {
        out[0] = out[1] = 0.0f;
        return false;
    }

    if (startDelay > 0)
    {
        --startDelay;
        out[0] = out[1] = 0.0f;
        return true;
    }

    renderSourceFrames (out, 1);
    return playing;
}

void PadVoice::mixInto (const MixTargets& targets, int numFrames, float panLeft, float panRight) noexcept
{
    if (! playing)
        return;

    // The start delay only adds silence.
    int k = 0;
    if (startDelay > 0)
    {
        k = std::min (startDelay, numFrames);
        startDelay -= k;
    }

    // An ended voice only adds silence for the rest of the block.
    const MixGains gains { panLeft, panRight, level, roomSend, reverbSend };
    while (k < numFrames && playing)
    {
        float frames[2 * chunkFrames];
        const int rendered = renderSourceFrames (frames, std::min (chunkFrames, numFrames - k));
        mixFrames (frames, rendered, gains, targets, k);
        k += rendered;
    }
}

void PadVoice::mixFrames (const float* frames, int numFrames, const MixGains& gains, const MixTargets& targets,
                          int first) noexcept
{
    addScaledFrames (frames, numFrames, gains, targets.bus + 2 * first, targets.roomSendL + first,
                     targets.roomSendR + first, targets.reverbSendL + first, targets.reverbSendR + first);
}

int PadVoice::renderSourceFrames (float* out, int numFrames) noexcept
{
    if (! source->packed)
        return renderPcmFrames (out, numFrames);
    return source->channels == 1 ? renderPackedFrames<1> (out, numFrames) : renderPackedFrames<2> (out, numFrames);
}

template <int channels>
int PadVoice::renderPackedFrames (float* out, int numFrames) noexcept
{
    int k = renderFromWindow<channels> (out, 0, numFrames);
    while (k < numFrames && playing)
    {
        const std::int32_t i = floorToInt ((float) (position + (double) rate));
        k = decodeThrough<channels> (i) ? renderFromWindow<channels> (out, k, numFrames) : renderOutsideSample (out, k, i);
    }
    return k;
}

// Reads one frame behind the advanced position: frames i - 1 and i are interpolated. Renders
// from frame `first` on for as long as frame i is decoded, and returns the first frame it did
// not render. Nothing in here calls out, so the voice's state stays in registers.
template <int channels>
int PadVoice::renderFromWindow (float* out, int first, int numFrames) noexcept
{
    const double step = (double) rate;
    const auto lastPosition = (double) (source->frames - 1);
    const auto decoded = (std::uint32_t) framesInRing;
    const std::int32_t firstInWindow = windowFirst;
    double advanced = position;

    // Four frames at a time while all four are decoded, none ends the voice and the positions
    // stay exact; the frame-by-frame loop below takes the rest.
    const bool wholeFrames = step == 1.0;
    const double exactLimit = wholeFrames ? wholeFramesInAFloat : exactSteps * step;
    const double fourSteps = 4.0 * step;
    const auto firstTwoSteps = _mm_set_pd (2.0 * step, step);
    const auto lastTwoSteps = _mm_set_pd (fourSteps, 3.0 * step);
    const auto renderFour = [&] (int k) {
        if (wholeFrames)
            copyFour<channels> (window + ((std::int32_t) advanced - firstInWindow) * channels, out + 2 * k);
        else
            interpolateFour<channels> (window, firstInWindow, fourPositionsAfter (advanced, firstTwoSteps, lastTwoSteps), out + 2 * k);
        advanced += fourSteps;
    };

    // A position below decoded - 1, which a float holds, rounds to a float no higher, so the
    // frames of groups that surely end below it are decoded and need no check of their own.
    const double decodedLimit = std::min ((double) decoded - 1.0, wholeFramesInAFloat);
    const int uncheckedGroups = groupsSurelyBelow (std::min ({ exactLimit, lastPosition, decodedLimit }), advanced,
                                                   fourSteps, (numFrames - first) / 4);
    int k = first;
    for (int g = 0; g < uncheckedGroups; ++g, k += 4)
        renderFour (k);

    for (; k + 4 <= numFrames; k += 4)
    {
        const double fourth = advanced + fourSteps;
        if (! (fourth < exactLimit && fourth < lastPosition) || (std::uint32_t) floorToInt ((float) fourth) >= decoded)
            break;
        renderFour (k);
    }

    for (; k < numFrames; ++k)
    {
        const double next = advanced + step;
        const std::int32_t i = floorToInt ((float) next);
        if ((std::uint32_t) i >= decoded)
        {
            position = advanced;
            return k;
        }

        advanced = next;
        const auto f = (float) (advanced - (double) i);
        const float* older = window + (i - 1 - firstInWindow) * channels;
        const float* newer = older + channels;
        float* frame = out + 2 * k;
        frame[0] = older[0] * (1.0f - f) + newer[0] * f;
        frame[1] = channels == 1 ? frame[0] : older[1] * (1.0f - f) + newer[1] * f;
        if (advanced >= lastPosition)
        {
            stop();
            return k + 1;
        }
    }

    position = advanced;
    return numFrames;
}

// Past the end of the sample both interpolated frames are silent, so nothing there needs
// decoding; a position before the start (only from a rate that is not positive) ends the
// voice.
int PadVoice::renderOutsideSample (float* out, int k, std::int32_t i) noexcept
{
    out[2 * k] = out[2 * k + 1] = 0.0f;
    position += (double) rate;
    if (i < 0 || position >= (double) (source->frames - 1))
        stop();
    return k + 1;
}

// False when the frame lies outside the sample, where the voice reads silence.
template <int channels>
bool PadVoice::decodeThrough (std::int32_t frame) noexcept
{
    if (frame < 0 || frame > source->frames)
        return false;

    while (framesInRing <= frame)
        decodeNextBatch<channels>();
    return true;
}

template <int channels>
void PadVoice::decodeNextBatch() noexcept
{
    const float* newest = window + (framesInRing - 1 - windowFirst) * channels;
    std::copy (newest, newest + channels, window);
    windowFirst = framesInRing - 1;
    decoder.decodeFramesOf<channels> (window + channels, decodeBatch);
    framesInRing += decodeBatch;
}

int PadVoice::renderPcmFrames (float* out, int numFrames) noexcept
{
    const std::int32_t channels = source->channels;
    const auto lastPosition = (double) (source->frames - 1);

    for (int k = 0; k < numFrames; ++k)
    {
        float* frame = out + 2 * k;
        const std::int32_t i = floorToInt ((float) position);
        const auto f = (float) (position - (double) i);

        // Never read a frame pair outside the file's data, however short it is.
        if (i < 0 || i + 1 >= source->frames)
        {
            frame[0] = frame[1] = 0.0f;
            stop();
            return k + 1;
        }

        for (std::int32_t c = 0; c < channels; ++c)
            frame[c] = ((float) source->pcmValue (i * channels + c) / pcmScale) * (1.0f - f)
                       + ((float) source->pcmValue ((i + 1) * channels + c) / pcmScale) * f;
        if (channels == 1)
            frame[1] = frame[0];

        position += (double) rate;
        if (position >= lastPosition)
        {
            stop();
            return k + 1;
        }
    }
    return numFrames;
}

void PadVoice::stop() noexcept
{
    playing = false;
    position = 0.0;
    framesInRing = 0;
}
