/*
 * Paints the fader cap, the meter lamp and the picker arrow, each from the canvas origin into its
 * own small image.
 */
#include "ControlPartsDrawer.h"

ControlPartsDrawer::ControlPartsDrawer (const DesignLanguage& designLanguage)
    : design (designLanguage)
{
}

void ControlPartsDrawer::drawFaderHandle (ArtCanvas& canvas) const
{
    auto& g = canvas.graphics();
    const auto& colours = design.palette;
    const juce::Rectangle<float> area ((float) faderHandleWidth, (float) faderHandleLength);
    const auto radius = design.radii.handle;

    g.setColour (colours.handleEdge);
    // The whole cap is first filled with the edge colour; the body inset by 1 pixel with a radius
    // 1 smaller leaves an even 1-pixel rim.
    g.fillRoundedRectangle (area, radius);

    const auto body = area.reduced (1.0f);
    g.setGradientFill (juce::ColourGradient (colours.handleTop, 0.0f, body.getY(),
                                             colours.handleBottom, 0.0f, body.getBottom(), false));
    g.fillRoundedRectangle (body, radius - 1.0f);

    g.setColour (colours.ink);
    // A 1-pixel ink line on the middle row: y 6 covers 6 to 7, centred on the 13-pixel cap's half
    // length 6.5, and x 3 to 33 leaves 3 pixels free on each side of the 36-pixel width.
    g.fillRect (juce::Rectangle<float> (3.0f, 6.0f, 30.0f, 1.0f));
}

void ControlPartsDrawer::drawLed (ArtCanvas& canvas, juce::Colour colour, bool lit) const
{
    auto& g = canvas.graphics();
    const juce::Rectangle<float> area (3.0f, 3.0f);

    g.setColour (lit ? colour : colour.darker (0.15f));
    g.fillRect (area);

    const auto centre = area.getCentre();
    const auto glow = lit ? colour.brighter (0.6f) : colour.brighter (0.08f);
    // The glow fades out 1.6 pixels from the centre (1.5, 1.5), short of the corners about 2.1
    // away, so they keep the base colour; unlit lamps get a faint glow on a darker base.
    g.setGradientFill (juce::ColourGradient (glow, centre.x, centre.y, glow.withAlpha (0.0f),
                                             centre.x + 1.6f, centre.y, true));
    g.fillRect (area);
}

void ControlPartsDrawer::drawPickerArrow (ArtCanvas& canvas) const
{
    juce::Path triangle;
    triangle.addTriangle (0.0f, 0.0f, 9.0f, 0.0f, 4.5f, 6.0f);
    canvas.graphics().setColour (juce::Colours::black);
    canvas.graphics().fillPath (triangle);
}
