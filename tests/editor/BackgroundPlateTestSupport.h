#pragma once

#include "MouseEvents.h"
#include "PaintProbe.h"

// Presses and releases at the same point, as a click does.
inline void click (juce::Component& component, juce::Point<float> position)
{
    component.mouseDown (mouseEventAt (component, position));
    component.mouseUp (mouseEventAt (component, position));
}

// Paints the component (and its children) over a ground of one colour, as it shows in a window.
inline juce::Image paintOver (juce::Component& component, juce::Colour ground)
{
    const auto painted = paintToImage (component);
    juce::Image image (juce::Image::ARGB, painted.getWidth(), painted.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (ground);
    g.drawImageAt (painted, 0, 0);
    return image;
}
