/*
 * Draws the pad icons' paths in one shared ink colour, with stroke widths taken from the design
 * language. The pen keeps references to the Graphics and the design, so both must outlive it.
 */
#include "IconPen.h"

IconPen::IconPen (juce::Graphics& graphics, const DesignLanguage& designLanguage)
    : g (graphics), design (designLanguage)
{
}

void IconPen::shape (const juce::Path& path, juce::Colour fill) const
{
    g.setColour (fill);
    g.fillPath (path);
    // The outline goes on after the fill, so the ink edge lies over the fill colour rather than
    // under it.
    line (path);
}

void IconPen::line (const juce::Path& path) const
{
    g.setColour (design.palette.iconInk);
    g.strokePath (path, juce::PathStrokeType (design.strokes.icon, juce::PathStrokeType::curved,
                                              juce::PathStrokeType::rounded));
}

void IconPen::detail (const juce::Path& path) const
{
    g.setColour (design.palette.iconInk);
    // Uses the same ink as line(), but with the design's scale stroke width.
    g.strokePath (path, juce::PathStrokeType (design.strokes.scale, juce::PathStrokeType::curved,
                                              juce::PathStrokeType::rounded));
}

juce::Colour IconPen::accent() const
{
    return design.palette.iconAccent;
}

juce::Colour IconPen::deepAccent() const
{
    return design.palette.iconAccentDeep;
}

juce::Colour IconPen::paper() const
{
    return design.palette.face;
}
