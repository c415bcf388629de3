#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

// A transparent bitmap of a logical size, drawn at 1x or 2x: its graphics context works in
// logical (base-resolution) pixels, so every drawer is written once for both resolutions.
class ArtCanvas
{
public:
    ArtCanvas (int logicalWidth, int logicalHeight, int scale);

    juce::Graphics& graphics();

    // A blurred shadow of a shape, made at the bitmap's full resolution so that the double
    // image gets a shadow as fine as its shapes. Radius and offset are in logical pixels.
    void drawShadow (const juce::Path& shape, juce::Colour colour, float radius, juce::Point<float> offset);

    // Ends drawing and hands the bitmap over.
    juce::Image finish();

    int getScale() const;

private:
    juce::Image image;
    int scale;
    std::unique_ptr<juce::Graphics> context;
};
