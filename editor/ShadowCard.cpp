/*
 * Draws a shadow frame from eight tiles: four 11-pixel corners, plus four edge tiles stretched
 * between them. The card helpers then fill a rounded rectangle inside that frame. Both use the
 * same inset, and the card sits a further cardMargin in.
 */
#include "editor/ShadowCard.h"

#include "editor/loadImageResource.h"

ShadowCard::ShadowCard()
    : tiles { loadImageResource ("shadow_N"), loadImageResource ("shadow_W"), loadImageResource ("shadow_S"),
              loadImageResource ("shadow_E"), loadImageResource ("shadow_NW"), loadImageResource ("shadow_NE"),
              loadImageResource ("shadow_SW"), loadImageResource ("shadow_SE") }
{
}

void ShadowCard::drawShadow (juce::Graphics& g, float width, float height, float inset) const
{
    const auto p = inset;
    const auto tile = cornerTile;
    // For example, a 200 by 100 panel with inset 5 gives edges 200 - 22 - 10 = 168 across and 100
    // - 22 - 10 = 68 down. Its right and bottom corner tiles start at 184 and 84.
    const auto along = width - 2.0f * tile - 2.0f * p;
    const auto down = height - 2.0f * tile - 2.0f * p;
    const auto right = width - tile - p;
    const auto bottom = height - tile - p;

    // Opacity is reset to full so that an earlier setOpacity on this context does not fade the
    // shadow.
    g.setOpacity (1.0f);
    drawTile (g, northWest, { p, p, tile, tile });
    drawTile (g, north, { p + tile, p, along, tile });
    drawTile (g, northEast, { right, p, tile, tile });
    drawTile (g, east, { right, p + tile, tile, down });
    drawTile (g, southEast, { right, bottom, tile, tile });
    drawTile (g, south, { p + tile, bottom, along, tile });
    drawTile (g, southWest, { p, bottom, tile, tile });
    drawTile (g, west, { p, p + tile, tile, down });
}

juce::Rectangle<float> ShadowCard::cardArea (float width, float height, float inset) noexcept
{
    // With inset 5, the margin is 15, so on a 200-wide panel the card spans x from 15 to 185.
    const auto margin = inset + cardMargin;
    return { margin, margin, width - 2.0f * margin, height - 2.0f * margin };
}

juce::Colour ShadowCard::cardColour() noexcept
{
    return juce::Colour::fromFloatRGBA (0.94f, 0.92f, 0.90f, 1.0f);
}

void ShadowCard::drawCard (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    g.setColour (colour);
    g.fillRoundedRectangle (area, 2.0f);
}

// A panel too small for its frame would stretch an edge tile to a negative length, which
// mirrors it; such edges are left out instead.
void ShadowCard::drawTile (juce::Graphics& g, Tile tile, juce::Rectangle<float> area) const
{
    const auto& image = tiles[(size_t) tile];

    if (image.isValid() && ! area.isEmpty())
        g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
}
