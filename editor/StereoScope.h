#pragma once

#include "engine/dsp/Float4.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// A cloud of small dots made from the last 256 stereo output frames: across, the difference of
// the two channels' square-root magnitudes; up and down, the right channel. The dots grow more
// opaque with the average level. Display only: clicks go through to what lies below.
class StereoScope : public juce::Component
{
public:
    static constexpr int frameCount = 256;

    StereoScope();
    ~StereoScope() override = default;

    // Recomputes every dot from a ring of frameCount frames {left, right, 0, 0}, read in storage
    // order, and repaints. A null ring changes nothing.
    void update (const Float4* ring);

    void paint (juce::Graphics& g) override;
    void resized() override {}

    int getPointCount() const noexcept { return pointCount; }
    juce::Point<float> getPoint (int index) const noexcept { return points[(size_t) index]; }
    float getIntensity() const noexcept { return intensity; }

private:
    std::array<juce::Point<float>, frameCount> points {};
    int pointCount = 0;
    float intensity = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoScope)
};
