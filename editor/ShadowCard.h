#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The soft shadow and light card behind the drop-down lists and the pad cards. The shadow
// frame is inset by a given number of pixels from every edge of the component; the card lies
// 10 pixels inside the frame's outer edge. The widget draws its own content after the card.
class ShadowCard
{
public:
    static constexpr float cornerTile = 11.0f;
    static constexpr float cardMargin = 10.0f;

    // Loads the eight shadow tiles; a missing tile is not drawn.
    ShadowCard();

    void drawShadow (juce::Graphics& g, float width, float height, float inset) const;

    static juce::Rectangle<float> cardArea (float width, float height, float inset) noexcept;
    // The light card colour the pad cards use.
    static juce::Colour cardColour() noexcept;
    static void drawCard (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour = cardColour());

    enum Tile
    {
        north,
        west,
        south,
        east,
        northWest,
        northEast,
        southWest,
        southEast,
        tileCount
    };

    std::array<juce::Image, tileCount> tiles;

private:
    void drawTile (juce::Graphics& g, Tile tile, juce::Rectangle<float> area) const;
};
