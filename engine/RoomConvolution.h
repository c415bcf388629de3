#pragma once

#include "engine/FftwFftEngine.h"

#include <juce_dsp/juce_dsp.h>

// One room: a stereo juce::dsp::Convolution of the room's impulse response, with no latency.
// It is prepared for a short fixed partition whatever block the host prepared, so that its
// memory and its cost per block do not grow with the host's maximum, and it is fed in slices
// of that partition. Once its input has been silent long enough for its whole state to be
// zero it stops running until sound comes in again, which leaves the output unchanged.
class RoomConvolution
{
public:
    // The longest slice handed to the convolution, and the part of the response it covers in
    // those slices; the rest is convolved in blocks of headFrames, a little at a time. Every
    // call transforms a whole partition whatever the slice's length, so tiny host blocks
    // need a small partition (plim_processor_bench and plim_room_bench measured 32 to 256).
    // The tail's blocks come in bursts, one per headFrames, and its multiply-accumulate per
    // frame falls as they grow: on FFTW, 512 makes the whole chain about 13 % faster at 44.1 kHz
    // and 26 % at 96 kHz than 256, with the slowest 128-frame block no slower; 1024 adds a few
    // per cent more in bigger bursts.
    static constexpr int partitionFrames = 32;
    static constexpr int headFrames = 512;

    // FFTW serves the convolution's transforms; a convolution makes none before it loads.
    RoomConvolution() { FftwFftEngine::install(); }

    // Decodes the response on JUCE's loader thread; data must outlive the room.
    void loadImpulseResponse (const void* data, size_t size);

    // Not alongside process. Allocates; the response must be loaded or loading.
    void prepare (double sampleRate);

    // Forgets the tail. Not alongside process.
    void reset() noexcept;

    // Replaces numFrames frames of the two channels by the room's output. Before the first
    // prepare the input passes through unchanged.
    void process (float* left, float* right, int numFrames) noexcept;

    // Frames of the response the room runs on; 0 until it is prepared.
    int getCurrentIRSize() const { return convolution.getCurrentIRSize(); }

    // True while the room's input and state are silent, so that it does no work.
    bool isIdle() const noexcept { return prepared && framesUntilStateIsZero == 0; }

private:
    // The longest block the convolution works in: whole multiples of it can be skipped
    // without moving its block boundaries.
    static constexpr int engineCycleFrames = headFrames;

    juce::dsp::Convolution convolution { juce::dsp::Convolution::NonUniform { headFrames } };

    // Written by prepare and reset (never alongside process), otherwise the audio thread's.
    bool prepared = false;
    juce::AudioBuffer<float> zeroSlice;
    int framesUntilStateIsZero = 0;
    int framesSkippedInCycle = 0;

    int silentFramesToForgetInput() const noexcept;
    void convolveSlice (float* left, float* right, int numFrames) noexcept;
    void catchUpSkippedFrames() noexcept;
    static bool isSilent (const float* left, const float* right, int numFrames) noexcept;
};
