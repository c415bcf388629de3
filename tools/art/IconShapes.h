#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>

// Building blocks of the pad pictograms, in the icon's 80 x 80 coordinates.
class IconShapes
{
public:
    static juce::Path segment (float x1, float y1, float x2, float y2);
    static juce::Path polygon (std::initializer_list<juce::Point<float>> corners);
    static juce::Path ellipse (float centreX, float centreY, float radiusX, float radiusY);
    static juce::Path roundedBox (float x, float y, float w, float h, float corner);

    // A stick of this width between two points, as a closed outline.
    static juce::Path rod (juce::Point<float> from, juce::Point<float> to, float width);
    // The same, bent towards a control point.
    static juce::Path bentRod (juce::Point<float> from, juce::Point<float> control, juce::Point<float> to, float width);

    // The side wall of an upright cylinder seen from slightly above: its front half, from
    // the top rim's level down to the bottom rim.
    static juce::Path cylinderWall (float centreX, float top, float bottom, float radiusX, float radiusY);

    // The front half of an ellipse, as an open line.
    static juce::Path frontArc (float centreX, float centreY, float radiusX, float radiusY);

    // Short strokes fanning out from a point at these angles (radians, clockwise from up):
    // the mark of a hit.
    static juce::Path burst (juce::Point<float> centre, float fromRadius, float toRadius, std::initializer_list<float> angles);

    static juce::Path transformed (juce::Path path, const juce::AffineTransform& transform);
};
