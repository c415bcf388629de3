/*
 * Turns a ring of stereo frames into dot positions and a single opacity. Update maps each frame to
 * a point around the component's centre and sums the magnitudes. Paint then fills a 2-pixel dot at
 * each point.
 */
#include "editor/StereoScope.h"

#include <cmath>

namespace
{
struct StereoSample
{
    float left;
    float right;
};

// A sample that is not finite is drawn as silence, so one bad frame cannot send a dot, or the
// whole cloud's opacity, off to infinity.
float finiteOrSilent (float sample) noexcept
{
    return std::isfinite (sample) ? sample : 0.0f;
}

StereoSample readFrame (const Float4& frame) noexcept
{
    alignas (16) float lanes[4];
    _mm_store_ps (lanes, frame.v);
    return { finiteOrSilent (lanes[0]), finiteOrSilent (lanes[1]) };
}
} // namespace

StereoScope::StereoScope()
{
    setInterceptsMouseClicks (false, false);
}

void StereoScope::update (const Float4* ring)
{
    if (ring == nullptr)
        return;

    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    pointCount = frameCount;
    intensity = 0.0f;

    for (int i = 0; i < frameCount; ++i)
    {
        const auto sample = readFrame (ring[i]);
        // For example, left 0.25 and right 0.64 give a = 0.5 and b = 0.8, so dx = 0.3 and dy =
        // 0.8. Both samples are positive, so the dot lands 0.3 of the width right of centre and
        // 0.4 of the height below it.
        const auto a = std::pow (std::abs (sample.left), 0.5f);
        const auto b = std::pow (std::abs (sample.right), 0.5f);
        intensity += b + a;

        auto dx = b - a;
        auto dy = b;

        if (sample.left < 0.0f)
            dx = -dx;

        if (sample.right < 0.0f)
            dy = -dy;

        points[(size_t) i] = { width / 2.0f + dx * width, height / 2.0f + dy * height / 2.0f };
    }

    repaint();
}

void StereoScope::paint (juce::Graphics& g)
{
    // Multiplying by 1/256 turns the summed magnitudes into their mean per frame over the 256
    // frames.
    g.setColour (juce::Colour::fromFloatRGBA (0.6f, 0.66f, 0.1f, intensity * 0.00390625f));

    for (int i = 0; i < pointCount; ++i)
    {
        const auto point = points[(size_t) i];
        g.fillEllipse (point.x - 1.0f, point.y - 1.0f, 2.0f, 2.0f);
    }
}
