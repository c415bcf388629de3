/*
 * Draws the card's shadow tiles as gradient fills and its popup arrow as a rounded triangle with a
 * blurred shadow. Each side maps to an inner point on the card's edge and an outer point at the
 * tile's far side; edge tiles fade linearly between them, corner tiles radially around the inner
 * point, all through the same eased fade.
 */
#include "CardPartsDrawer.h"

namespace
{
constexpr float tileSize = 10.0f;
constexpr float arrowWidth = 20.0f;
constexpr float arrowHeight = 27.0f;

// The card's edge, as seen from each tile: the shadow is strongest there.
juce::Point<float> innerPoint (CardPartsDrawer::Side side)
{
    using Side = CardPartsDrawer::Side;
    switch (side)
    {
        case Side::north: return { 0.0f, tileSize };
        case Side::south: return { 0.0f, 0.0f };
        case Side::west: return { tileSize, 0.0f };
        case Side::east: return { 0.0f, 0.0f };
        case Side::northWest: return { tileSize, tileSize };
        case Side::northEast: return { 0.0f, tileSize };
        case Side::southWest: return { tileSize, 0.0f };
        case Side::southEast: return { 0.0f, 0.0f };
    }
    // Reached only for a value outside the named sides, which gets the origin.
    return {};
}

juce::Point<float> outerPoint (CardPartsDrawer::Side side)
{
    using Side = CardPartsDrawer::Side;
    switch (side)
    {
        case Side::north: return { 0.0f, 0.0f };
        case Side::south: return { 0.0f, tileSize };
        case Side::west: return { 0.0f, 0.0f };
        case Side::east: return { tileSize, 0.0f };
        // Corner tiles put the outer point 10 pixels right of the inner one, so the radial fade's
        // radius is the tile's size; the north-west tile fades from (10, 10) to nothing 10 pixels
        // away, leaving its far corner clear.
        default: return innerPoint (side) + juce::Point<float> (tileSize, 0.0f);
    }
}

bool isCorner (CardPartsDrawer::Side side)
{
    using Side = CardPartsDrawer::Side;
    return side == Side::northWest || side == Side::northEast || side == Side::southWest || side == Side::southEast;
}
} // namespace

CardPartsDrawer::CardPartsDrawer (const DesignLanguage& designLanguage)
    : design (designLanguage)
{
}

void CardPartsDrawer::drawShadowTile (ArtCanvas& canvas, Side side) const
{
    auto& g = canvas.graphics();
    g.setGradientFill (shadowFade (innerPoint (side), outerPoint (side), isCorner (side)));
    g.fillRect (juce::Rectangle<float> (tileSize, tileSize));
}

juce::ColourGradient CardPartsDrawer::shadowFade (juce::Point<float> inner, juce::Point<float> outer, bool radial) const
{
    const auto shadow = juce::Colours::black.withAlpha (design.palette.cardShadowAlpha);
    juce::ColourGradient fade (shadow, inner, shadow.withAlpha (0.0f), outer, radial);

    // A soft fall-off: (1 - t)^2 keeps the shadow dense near the card and gentle at its rim.
    for (int stop = 1; stop < 8; ++stop)
    {
        const auto t = (float) stop / 8.0f;
        // Seven stops at t = 1/8 to 7/8 scale the alpha by (1 - t)^2; at t = 0.5 a card shadow of
        // 0.3 falls to 0.075.
        fade.addColour (t, shadow.withMultipliedAlpha ((1.0f - t) * (1.0f - t)));
    }
    return fade;
}

void CardPartsDrawer::drawPopupArrow (ArtCanvas& canvas, bool pointsLeft) const
{
    const auto middle = arrowHeight * 0.5f;
    // The base runs a pixel past the image's edge, so the column against the card is solid.
    const auto baseX = pointsLeft ? arrowWidth + 1.0f : -1.0f;
    // The tip stands 4 pixels in from the far edge: x 4 for a left arrow, 16 for a right one.
    const auto tipX = pointsLeft ? 4.0f : arrowWidth - 4.0f;

    juce::Path triangle;
    // The base is 22 pixels tall about the middle 13.5, leaving 2.5 pixels above and below for the
    // blur.
    triangle.startNewSubPath (baseX, middle - 11.0f);
    triangle.lineTo (tipX, middle);
    triangle.lineTo (baseX, middle + 11.0f);
    triangle.closeSubPath();

    const auto rounded = triangle.createPathWithRoundedCorners (1.5f);
    canvas.drawShadow (rounded, juce::Colours::black.withAlpha (design.palette.softShadowAlpha), 1.5f, { 0.0f, 0.5f });
    canvas.graphics().setColour (design.palette.card);
    canvas.graphics().fillPath (rounded);
}
