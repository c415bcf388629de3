#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws the image turned by angle (radians, clockwise on screen) about its centre and scaled
// by area width / image width on both axes, with its top-left corner at the area's. An image
// exactly as wide as the area and not turned is drawn as it is. A null image or an empty area
// draws nothing.
void drawRotatedImage (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area,
                       float opacity, float angle);
