#pragma once

#include "ArtCanvas.h"
#include "DesignLanguage.h"

// The rotary knobs: the cap image that turns, and the still well with its scale that the
// background prints behind it. The cap is shaded only in rings, so turning it never turns
// a highlight or a shadow.
class KnobDrawer
{
public:
    enum class Style
    {
        tone,
        space
    };

    static constexpr int size = 66;

    explicit KnobDrawer (const DesignLanguage& design);

    // The cap with its pointer at 12 o'clock, in a size x size square.
    void drawCap (ArtCanvas& canvas, Style style) const;

    // The shadowed well and the +-135 degree scale around a knob square.
    void drawWell (ArtCanvas& canvas, juce::Rectangle<float> knobArea) const;

private:
    void drawScale (juce::Graphics& g, juce::Point<float> centre) const;

    const DesignLanguage& design;
};
