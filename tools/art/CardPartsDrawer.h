#pragma once

#include "ArtCanvas.h"
#include "DesignLanguage.h"

// The pieces of a floating card: its nine-slice shadow and the arrow that points from the
// card to the pad it belongs to.
class CardPartsDrawer
{
public:
    enum class Side
    {
        north,
        south,
        west,
        east,
        northWest,
        northEast,
        southWest,
        southEast
    };

    explicit CardPartsDrawer (const DesignLanguage& design);

    // A 10 x 10 tile. Edges fade across the band from the card outwards; corners fade
    // radially about the card's corner, so the tiles join without seams.
    void drawShadowTile (ArtCanvas& canvas, Side side) const;

    // A 20 x 27 triangle in the card colour, its base against the card and its tip outwards.
    void drawPopupArrow (ArtCanvas& canvas, bool pointsLeft) const;

private:
    juce::ColourGradient shadowFade (juce::Point<float> inner, juce::Point<float> outer, bool radial) const;

    const DesignLanguage& design;
};
