/*
 * Loads the knob image once, turns it by the value's angle when painting, and turns vertical drags
 * into new values.
 */
#include "editor/QVImageKnob.h"

#include "editor/drawRotatedImage.h"
#include "editor/loadImageResource.h"

void QVImageKnob::setup (int index, const char* imageName, QVUICallback* owner)
{
    setParameterIndex (index);
    setCallback (owner);
    knobImage = loadImageResource (imageName);
}

float QVImageKnob::draggedValue (const juce::MouseEvent& e)
{
    // Each pixel counts 0.45 over the height (at least 60): on an 80-pixel knob, dragging up 10
    // pixels gives step -4.5 and adds 0.05625, or 0.005625 with Alt.
    auto step = static_cast<float> (e.getPosition().y - lastMousePosition.y) * 0.45f;

    if (e.mods.isAltDown())
        step *= 0.1f;

    lastMousePosition = e.getPosition();
    return value - step / static_cast<float> (juce::jmax (60, getHeight()));
}

void QVImageKnob::paint (juce::Graphics& g)
{
    drawRotatedImage (g, knobImage, getLocalBounds().toFloat(), 1.0f, angleForValue (value));
}

void QVImageKnob::setValue (float newValue, bool shouldRepaint)
{
    // A NaN on either side counts as a change.
    if (! (newValue == value))
        EComponent::setValue (newValue, shouldRepaint);
}

void QVImageKnob::setValue (float newValue)
{
    setValue (newValue, true);
}

void QVImageKnob::setCurrentValue (int, float newValue)
{
    setValue (newValue, true);
}

float QVImageKnob::angleForValue (float value)
{
    // Value 0 gives -2.356 rad and value 1 gives 1.5 pi - 2.356 = +2.356 rad.
    return static_cast<float> (static_cast<double> (value) * juce::MathConstants<double>::pi * 1.5 - 2.356194490192345);
}
