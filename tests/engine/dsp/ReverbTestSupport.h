#pragma once

#include "engine/dsp/AlgorithmicReverb.h"

#include <algorithm>
#include <memory>
#include <vector>

// Building, settling and running a reverb block by block, for the reverb tests.
struct StereoSignal
{
    std::vector<float> left, right;

    explicit StereoSignal (int frames = 0) : left ((size_t) frames, 0.0f), right ((size_t) frames, 0.0f) {}

    int frames() const { return (int) left.size(); }
};

// The processor's construction arguments.
inline std::unique_ptr<AlgorithmicReverb> makeReverb (float rate = 44100.0f)
{
    auto reverb = std::make_unique<AlgorithmicReverb> (0.01f, 1.3f, 0.8f, 0.7f, 0.2f);
    if (rate > 0.0f)
        reverb->setSampleRate (rate);
    return reverb;
}

// A room-like character: the late network open (the constructor's 0.8 Hz damping closes it).
inline void requestNaturalCharacter (AlgorithmicReverb& reverb)
{
    reverb.requestPreEqFrequency (718.5f);
    reverb.requestPreEqQ (0.7282f);
    reverb.requestPreEqGain (2.708f);
    reverb.requestPreEqType (3);
    reverb.requestPreDelay (3.333f);
    reverb.requestDiffusion (0.8325f);
    reverb.requestSpread (0.8684f);
    reverb.requestDamping (15360.0f);
    reverb.requestModRate (0.2198f);
    reverb.requestModDepth (0.3004f);
    reverb.requestPostEqFrequency (3670.0f);
    reverb.requestPostEqQ (1.042f);
    reverb.requestPostEqGain (-2.462f);
    reverb.requestPostEqType (3);
    reverb.requestErLrMix (0.6625f);
}

// Runs the signal through in blocks, in place on a copy, and returns the output.
inline StereoSignal runThrough (AlgorithmicReverb& reverb, StereoSignal signal, int blockSize = 512)
{
    for (int start = 0; start < signal.frames(); start += blockSize)
    {
        float* channels[2] = { signal.left.data() + start, signal.right.data() + start };
        reverb.process (channels, std::min (blockSize, signal.frames() - start));
    }
    return signal;
}

// Silence long enough for every ramp and pre-delay fade to end.
inline void settle (AlgorithmicReverb& reverb, int frames = 8192)
{
    runThrough (reverb, StereoSignal (frames));
}

inline StereoSignal impulse (int frames, bool left = true, bool right = true)
{
    StereoSignal s (frames);
    s.left[0] = left ? 1.0f : 0.0f;
    s.right[0] = right ? 1.0f : 0.0f;
    return s;
}

inline void processEmptyBlock (AlgorithmicReverb& reverb)
{
    float none = 0.0f;
    float* channels[2] = { &none, &none };
    reverb.process (channels, 0);
}

inline int firstNonZero (const std::vector<float>& x)
{
    const auto it = std::find_if (x.begin(), x.end(), [] (float v) { return v != 0.0f; });
    return it == x.end() ? -1 : (int) (it - x.begin());
}
