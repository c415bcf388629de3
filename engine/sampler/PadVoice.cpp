#include "engine/sampler/PadVoice.h"

#include "engine/sampler/SampleSource.h"

#include <algorithm>

namespace
{
inline std::int32_t floorToInt (float x) noexcept
{
    const auto truncated = (std::int32_t) x;
    return truncated - (x < (float) truncated ? 1 : 0);
}

constexpr float pcmScale = 32767.0f;
} // namespace

// The per-frame renderers are folded into the block loop, where the decoder's state can stay
// in registers from frame to frame.
#if defined(__GNUC__)
    #define PLIM_INLINE_IN_BLOCK_LOOP __attribute__ ((always_inline)) inline
#else
    #define PLIM_INLINE_IN_BLOCK_LOOP inline
#endif

void PadVoice::startVoice (float newRate, std::int32_t newStartDelay, std::int32_t newBus, float newLevel,
                           float newRoomSend, float newReverbSend, std::int32_t newPad) noexcept
{
    if (source->packed)
    {
        decoder.start (source->packedData);
        window[0][0] = window[0][1] = 0.0f;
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

    if (! source->packed)
        return renderPcmFrame (out);
    return source->channels == 1 ? renderPackedFrame<1> (out) : renderPackedFrame<2> (out);
}

// Reads one frame behind the advanced position: frames i - 1 and i are interpolated. Past
// the end of the sample both are silent, so nothing there needs decoding; a position before
// the start (only from a rate that is not positive) ends the voice.
template <int channels>
PLIM_INLINE_IN_BLOCK_LOOP bool PadVoice::renderPackedFrame (float* out) noexcept
{
    position += (double) rate;
    const std::int32_t i = floorToInt ((float) position);
    const auto f = (float) (position - (double) i);

    if (i < 0 || i > source->frames)
    {
        out[0] = out[1] = 0.0f;
        if (i < 0)
            stop();
        return i < 0 ? false : advanceEnds();
    }

    while (framesInRing < i + 1)
        decodeNextBatch();

    const float* older = window[i - 1 - windowFirst];
    const float* newer = window[i - windowFirst];
    out[0] = older[0] * (1.0f - f) + newer[0] * f;
    out[1] = channels == 1 ? out[0] : older[1] * (1.0f - f) + newer[1] * f;
    return advanceEnds();
}

void PadVoice::decodeNextBatch() noexcept
{
    const float* newest = window[framesInRing - 1 - windowFirst];
    window[0][0] = newest[0];
    window[0][1] = newest[1];
    windowFirst = framesInRing - 1;
    decoder.decodeFrames (window[1], decodeBatch);
    framesInRing += decodeBatch;
}

PLIM_INLINE_IN_BLOCK_LOOP bool PadVoice::renderPcmFrame (float* out) noexcept
{
    const std::int32_t i = floorToInt ((float) position);
    const auto f = (float) (position - (double) i);
    const std::int32_t channels = source->channels;

    // Never read a frame pair outside the file's data, however short it is.
    if (i < 0 || i + 1 >= source->frames)
    {
        out[0] = out[1] = 0.0f;
        stop();
        return false;
    }

    for (std::int32_t c = 0; c < channels; ++c)
        out[c] = ((float) source->pcmValue (i * channels + c) / pcmScale) * (1.0f - f)
                 + ((float) source->pcmValue ((i + 1) * channels + c) / pcmScale) * f;
    if (channels == 1)
        out[1] = out[0];

    position += (double) rate;
    return advanceEnds();
}

PLIM_INLINE_IN_BLOCK_LOOP bool PadVoice::advanceEnds() noexcept
{
    if (position >= (double) (source->frames - 1))
    {
        stop();
        return false;
    }
    return true;
}

void PadVoice::stop() noexcept
{
    playing = false;
    position = 0.0;
    framesInRing = 0;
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

    if (source->packed && source->channels == 1)
        mixFrames<&PadVoice::renderPackedFrame<1>> (targets, k, numFrames, panLeft, panRight);
    else if (source->packed)
        mixFrames<&PadVoice::renderPackedFrame<2>> (targets, k, numFrames, panLeft, panRight);
    else
        mixFrames<&PadVoice::renderPcmFrame> (targets, k, numFrames, panLeft, panRight);
}

// The targets never overlap the voice, which lets the voice's state stay in registers.
template <bool (PadVoice::*renderSourceFrame) (float*) noexcept>
void PadVoice::mixFrames (const MixTargets& targets, int first, int numFrames, float panLeft, float panRight) noexcept
{
    float* __restrict bus = targets.bus;
    float* __restrict roomL = targets.roomSendL;
    float* __restrict roomR = targets.roomSendR;
    float* __restrict reverbL = targets.reverbSendL;
    float* __restrict reverbR = targets.reverbSendR;
    const float gainLeft = panLeft;
    const float gainRight = panRight;
    const float voiceLevel = level;
    const float room = roomSend;
    const float reverb = reverbSend;

    for (int k = first; k < numFrames; ++k)
    {
        float x[2];
        const bool goesOn = (this->*renderSourceFrame) (x);
        const float l = x[0] * gainLeft * voiceLevel;
        const float r = x[1] * gainRight * voiceLevel;
        bus[2 * k] += l;
        bus[2 * k + 1] += r;
        roomL[k] += l * room;
        roomR[k] += r * room;
        reverbL[k] += l * reverb;
        reverbR[k] += r * reverb;

        // An ended voice only adds silence for the rest of the block.
        if (! goesOn)
            return;
    }
}
