/*
 * Builds the small paths the icons are put together from, each as a fresh juce::Path in the
 * caller's coordinates. Open lines are meant for IconPen's line and detail strokes, and closed
 * outlines for its fill-and-outline shape. Angles follow JUCE's convention, radians clockwise from
 * 12 o'clock, so halfPi is 3 o'clock.
 */
#include "IconShapes.h"

namespace
{
constexpr float halfPi = juce::MathConstants<float>::halfPi;
}

juce::Path IconShapes::segment (float x1, float y1, float x2, float y2)
{
    juce::Path path;
    path.startNewSubPath (x1, y1);
    path.lineTo (x2, y2);
    return path;
}

// The first corner starts the subpath and each later one adds an edge; closing adds the edge back
// to the first corner.
juce::Path IconShapes::polygon (std::initializer_list<juce::Point<float>> corners)
{
    juce::Path path;
    bool first = true;
    for (const auto& corner : corners)
    {
        if (first)
            path.startNewSubPath (corner);
        else
            path.lineTo (corner);
        first = false;
    }
    path.closeSubPath();
    return path;
}

juce::Path IconShapes::ellipse (float centreX, float centreY, float radiusX, float radiusY)
{
    juce::Path path;
    path.addEllipse (centreX - radiusX, centreY - radiusY, radiusX * 2.0f, radiusY * 2.0f);
    return path;
}

juce::Path IconShapes::roundedBox (float x, float y, float w, float h, float corner)
{
    juce::Path path;
    path.addRoundedRectangle (x, y, w, h, corner);
    return path;
}

juce::Path IconShapes::rod (juce::Point<float> from, juce::Point<float> to, float width)
{
    // With the midpoint as its control point the quadratic is a straight line, so rod reuses
    // bentRod's outlining.
    return bentRod (from, (from + to) * 0.5f, to, width);
}

juce::Path IconShapes::bentRod (juce::Point<float> from, juce::Point<float> control, juce::Point<float> to, float width)
{
    juce::Path axis;
    axis.startNewSubPath (from);
    axis.quadraticTo (control, to);
    juce::Path outline;
    // Stroking the axis and keeping the stroke's outline turns a centre line into a closed shape
    // that can be filled and then outlined.
    juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, axis);
    return outline;
}

juce::Path IconShapes::cylinderWall (float centreX, float top, float bottom, float radiusX, float radiusY)
{
    juce::Path wall;
    // Traced clockwise: down the right side, along the bottom rim's front half from 3 o'clock
    // through 6 to 9 o'clock, up the left side, then closed straight across the top.
    wall.startNewSubPath (centreX + radiusX, top);
    wall.lineTo (centreX + radiusX, bottom);
    wall.addCentredArc (centreX, bottom, radiusX, radiusY, 0.0f, halfPi, 3.0f * halfPi, false);
    wall.lineTo (centreX - radiusX, top);
    wall.closeSubPath();
    return wall;
}

juce::Path IconShapes::frontArc (float centreX, float centreY, float radiusX, float radiusY)
{
    juce::Path arc;
    // Takes the same 3-to-9 o'clock sweep as the wall's bottom, started as its own subpath so it
    // joins no earlier point.
    arc.addCentredArc (centreX, centreY, radiusX, radiusY, 0.0f, halfPi, 3.0f * halfPi, true);
    return arc;
}

juce::Path IconShapes::burst (juce::Point<float> centre, float fromRadius, float toRadius, std::initializer_list<float> angles)
{
    juce::Path lines;
    for (const auto angle : angles)
    {
        // Each angle gives one separate stroke from the inner to the outer radius; angle 0 with
        // radii 4 and 9 runs straight up, from 4 to 9 units above the centre.
        lines.startNewSubPath (centre.getPointOnCircumference (fromRadius, angle));
        lines.lineTo (centre.getPointOnCircumference (toRadius, angle));
    }
    return lines;
}

juce::Path IconShapes::transformed (juce::Path path, const juce::AffineTransform& transform)
{
    // The path is taken by value, so the caller's path keeps its coordinates.
    path.applyTransform (transform);
    return path;
}
