#include "engine/sampler/PadVoice.h"

#include "engine/sampler/SampleSource.h"

namespace
{
inline std::int32_t floorToInt (float x) noexcept
{
    const auto truncated = (std::int32_t) x;
    return truncated - (x < (float) truncated ? 1 : 0);
}

constexpr float pcmScale = 32767.0f;
} // namespace

void PadVoice::startVoice (float newRate, std::int32_t newStartDelay, std::int32_t newBus, float newLevel,
                           float newRoomSend, float newReverbSend, std::int32_t newPad) noexcept
{
    if (source->packed)
    {
        decoder.start (source->packedData);
        for (auto& frame : ring)
            frame[0] = frame[1] = 0.0f;
        ringIndex = 0;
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

    return source->packed ? renderPackedFrame (out) : renderPcmFrame (out);
}

// Decodes up to the frame at the advanced position and reads one frame behind it: frame i - 1
// and frame i are the two newest frames of the ring.
bool PadVoice::renderPackedFrame (float* out) noexcept
{
    position += (double) rate;
    const std::int32_t i = floorToInt ((float) position);
    const auto f = (float) (position - (double) i);

    while (framesInRing < i + 1)
    {
        decoder.decodeFrame (ring[ringIndex]);
        ringIndex = (ringIndex + 1) & 3;
        ++framesInRing;
    }

    const float* older = ring[(ringIndex + 2) & 3];
    const float* newer = ring[(ringIndex + 3) & 3];
    out[0] = older[0] * (1.0f - f) + newer[0] * f;
    out[1] = source->channels == 1 ? out[0] : older[1] * (1.0f - f) + newer[1] * f;
    return advanceEnds();
}

bool PadVoice::renderPcmFrame (float* out) noexcept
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

bool PadVoice::advanceEnds() noexcept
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
    for (int k = 0; k < numFrames; ++k)
    {
        float x[2];
        const bool goesOn = renderFrame (x);
        const float l = x[0] * panLeft * level;
        const float r = x[1] * panRight * level;
        targets.bus[2 * k] += l;
        targets.bus[2 * k + 1] += r;
        targets.roomSendL[k] += l * roomSend;
        targets.roomSendR[k] += r * roomSend;
        targets.reverbSendL[k] += l * reverbSend;
        targets.reverbSendR[k] += r * reverbSend;

        // An ended voice only adds silence for the rest of the block.
        if (! goesOn)
            return;
    }
}
