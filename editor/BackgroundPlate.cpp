/*
 * Fills with translucent black and reports each press to its listener, when one is set.
 */
#include "editor/BackgroundPlate.h"

void BackgroundPlate::mouseDown (const juce::MouseEvent&)
{
    if (listener != nullptr)
        listener->backgroundPlateClicked();
}

void BackgroundPlate::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour::fromFloatRGBA (0.0f, 0.0f, 0.0f, 0.14f));
    g.fillAll();
}
