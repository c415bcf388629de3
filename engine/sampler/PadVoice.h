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

    // The factors a voice's frames are mixed with.
    struct MixGains
    {
        float panLeft;
        float panRight;
        float level;
        float roomSend;
        float reverbSend;
    };

    // Adds numFrames rendered stereo frames (interleaved left, right), scaled by the pan gains
    // and the level, to the targets' frames first .. first + numFrames - 1, and the scaled
    // frames times the send factors to the sends.
    static void mixFrames (const float* frames, int numFrames, const MixGains& gains, const MixTargets& targets,
                           int first) noexcept;

    PackedSampleDecoder decoder;
    PadVoice* nextActive = nullptr;
    std::int32_t bus = 0;
    float level = 0.0f;
    float roomSend = 0.0f;
    float reverbSend = 0.0f;
    std::int32_t pad = 0;
    bool playing = false;
    float rate = 1.0f;
    // The fastest a voice plays: beyond it, positions would outgrow the integer frame indexes
    // they are read at. So fast, a sample ends within a frame or two anyway.
    static constexpr float highestRate = 65536.0f;
    double position = 0.0;
    // Packed sources are decoded a batch of frames ahead into a window: its first frame is the
    // one before the batch (silence before frame 0), then the batch itself. Frame j sits at
    // window frame j - windowFirst, each frame one float per channel; framesInRing counts the
    // frames decoded since the start.
    static constexpr int decodeBatch = 32;
    std::int32_t framesInRing = 0;
    float window[(decodeBatch + 1) * PackedSampleDecoder::maxChannels] = {};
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
    // A block is rendered in chunks of this many frames, each chunk then mixed in one go.
    static constexpr int chunkFrames = 128;

    // Each writes stereo frames until numFrames are written or the voice ends (the frame that
    // ends it is written) and returns how many it wrote.
    int renderSourceFrames (float* out, int numFrames) noexcept;
    template <int channels>
    int renderPackedFrames (float* out, int numFrames) noexcept;
    int renderPcmFrames (float* out, int numFrames) noexcept;

    // The two parts of renderPackedFrames; each takes the frame to write next and returns the
    // one after the last it wrote.
    template <int channels>
    int renderFromWindow (float* out, int first, int numFrames) noexcept;
    int renderOutsideSample (float* out, int k, std::int32_t i) noexcept;

    template <int channels>
    bool decodeThrough (std::int32_t frame) noexcept;
    template <int channels>
    void decodeNextBatch() noexcept;
    void stop() noexcept;
};
