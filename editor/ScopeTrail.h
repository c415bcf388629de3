#pragma once

#include "engine/PlimAudioProcessor.h"
#include "engine/dsp/Float4.h"

#include <array>

// The editor's own fading copy of the engine's scope ring. Each tick takes the frames the audio
// thread wrote since the last one and fades every frame by fadePerTick, so the dots of a frame
// grow fainter tick by tick until a newer frame takes its place, without the editor ever
// writing to the ring the audio thread fills.
class ScopeTrail
{
public:
    static constexpr int frameCount = PlimAudioProcessor::scopeLength;
    static constexpr float fadePerTick = 0.9f;

    // Reads the ring's frameCount frames; a frame written since the last call replaces the copy
    // of its slot before the fade.
    void take (const PlimAudioProcessor::ScopeFrame* ring) noexcept;

    // The faded frames {left, right, 0, 0}, in the ring's storage order.
    const Float4* frames() const noexcept { return faded.data(); }

private:
    std::array<Float4, frameCount> faded {};
    // The block number of the frame each slot last took.
    std::array<juce::uint32, frameCount> takenBlocks {};
};
