/*
 * Draws the knob art in two parts. drawCap paints the turning cap in its own size x size square,
 * and drawWell paints a shaded disc, a drop shadow and the scale at a knob's place on the
 * background. The cap's Style picks dark or light colours for each layer. Cap and well share the
 * design's knobCap radius, so the well's disc shows 2.5 units beyond the cap.
 */
#include "KnobDrawer.h"

namespace
{
// Sets 135 degrees each side of 12 o'clock, so the scale sweeps 270 degrees.
constexpr float scaleAngle = juce::MathConstants<float>::pi * 0.75f;
// Ten steps give eleven ticks, 27 degrees apart.
constexpr int scaleSteps = 10;

juce::Path circle (juce::Point<float> centre, float radius)
{
    juce::Path path;
    path.addEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
    return path;
}

juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    // Angle 0 is 12 o'clock and grows clockwise, as the knob turns.
    return centre.getPointOnCircumference (radius, angle);
}
} // namespace

KnobDrawer::KnobDrawer (const DesignLanguage& designLanguage)
    : design (designLanguage)
{
}

void KnobDrawer::drawCap (ArtCanvas& canvas, Style style) const
{
    auto& g = canvas.graphics();
    const auto& colours = design.palette;
    const bool dark = style == Style::space;
    const juce::Point<float> centre (size * 0.5f, size * 0.5f);
    const auto radius = design.radii.knobCap;

    // The rim colour fills the whole disc; the face, drawn 1.5 units smaller, leaves it as a
    // 1.5-unit ring.
    g.setColour (dark ? colours.darkCapRim : colours.lightCapRim);
    g.fillPath (circle (centre, radius));
    g.setColour (dark ? colours.darkCap : colours.face);
    g.fillPath (circle (centre, radius - 1.5f));

    g.setColour (dark ? colours.darkCapRing : colours.lightCapRing);
    g.strokePath (circle (centre, radius * 0.62f), juce::PathStrokeType (design.strokes.hairline));

    juce::Path pointer;
    // The pointer runs at angle 0 from 5 units inside the rim to 3 units inside the inner ring, so
    // it touches neither.
    pointer.startNewSubPath (onCircle (centre, radius - 5.0f, 0.0f));
    pointer.lineTo (onCircle (centre, radius * 0.62f - 3.0f, 0.0f));
    g.setColour (dark ? colours.card : colours.ink);
    g.strokePath (pointer, juce::PathStrokeType (design.strokes.pointer, juce::PathStrokeType::curved,
                                                 juce::PathStrokeType::rounded));
}

void KnobDrawer::drawWell (ArtCanvas& canvas, juce::Rectangle<float> knobArea) const
{
    auto& g = canvas.graphics();
    const auto centre = knobArea.getCentre();
    const auto radius = design.radii.knobCap;

    g.setColour (design.palette.baseShade);
    // The base-shade disc is drawn before the shadow so the shadow lies over it, offset 1.5 units
    // down.
    g.fillPath (circle (centre, radius + 2.5f));
    canvas.drawShadow (circle (centre, radius), juce::Colours::black.withAlpha (design.palette.wellShadowAlpha),
                       2.5f, { 0.0f, 1.5f });
    drawScale (g, centre);
}

void KnobDrawer::drawScale (juce::Graphics& g, juce::Point<float> centre) const
{
    const auto radius = design.radii.knobScale;

    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, -scaleAngle, scaleAngle, true);
    g.setColour (design.palette.scale);
    g.strokePath (arc, juce::PathStrokeType (design.strokes.hairline));

    juce::Path ticks;
    for (int step = 0; step <= scaleSteps; ++step)
    {
        // For step s the angle is -135 + 27 s degrees; step 5 lands on 0, straight up.
        const auto angle = -scaleAngle + 2.0f * scaleAngle * (float) step / (float) scaleSteps;
        // Both ends and the middle (steps 0, 5 and 10) are major and reach 3 units out instead of
        // 2.
        const bool major = step == 0 || step == scaleSteps / 2 || step == scaleSteps;
        ticks.startNewSubPath (onCircle (centre, radius, angle));
        ticks.lineTo (onCircle (centre, radius + (major ? 3.0f : 2.0f), angle));
    }
    // The ticks are separate subpaths, so the stroke only needs rounded ends.
    g.strokePath (ticks, juce::PathStrokeType (design.strokes.hairline, juce::PathStrokeType::mitered,
                                               juce::PathStrokeType::rounded));
}
