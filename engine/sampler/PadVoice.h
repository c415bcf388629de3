#pragma once

#include "engine/sampler/PackedSampleDecoder.h"

#include <cstdint>

class SampleSource;

// One of the sampler's voices: plays one sample source once, from a start delay to its end,
// at a fixed rate with linear interpolation. Audio thread only, apart from being reset by
// the sampler's prepare.
class PadVoice
{
public:
    // Where a voice's block is mixed: an interleaved stereo bus and the four send signals.
    struct MixTargets
    {
        float* bus;
        float* roomSendL;
        float* roomSendR;
        float* reverbSendL;
        float* reverbSendR;
    };

    PackedSampleDecoder decoder;
    PadVoice* nextActive = nullptr;
    std::int32_t bus = 0;
    float level = 0.0f;
    float roomSend = 0.0f;
    float reverbSend = 0.0f;
    std::int32_t pad = 0;
    bool playing = false;
    float rate = 1.0f;
    double position = 0.0;
    // Packed sources are decoded a batch of frames ahead: window row 0 holds the frame before
    // the batch (silence before frame 0), rows 1 .. decodeBatch the batch itself. Frame j sits
    // in row j - windowFirst; framesInRing counts the frames decoded since the start.
    static constexpr int decodeBatch = 32;
    std::int32_t framesInRing = 0;
    float window[decodeBatch + 1][PackedSampleDecoder::maxChannels] = {};
    std::int32_t windowFirst = -1;
    const SampleSource* source = nullptr;
    std::int32_t startDelay = 0;

    // Starts playing `source`, which the caller has set.
    void startVoice (float newRate, std::int32_t newStartDelay, std::int32_t newBus, float newLevel,
                     float newRoomSend, float newReverbSend, std::int32_t newPad) noexcept;

    // Writes the next output frame (left, right) and returns false once the voice has ended;
    // the frame written by the call that ends the voice is still part of its output.
    bool renderFrame (float* out) noexcept;

    // Renders numFrames frames, scaled by the pan gains and the level, and adds them to the
    // targets.
    void mixInto (const MixTargets& targets, int numFrames, float panLeft, float panRight) noexcept;

private:
    template <bool (PadVoice::*renderSourceFrame) (float*) noexcept>
    void mixFrames (const MixTargets& targets, int first, int numFrames, float panLeft, float panRight) noexcept;
    template <int channels>
    bool renderPackedFrame (float* out) noexcept;
    bool renderPcmFrame (float* out) noexcept;
    void decodeNextBatch() noexcept;
    bool advanceEnds() noexcept;
    void stop() noexcept;
};
