/*
 * Turns drags along either axis into values. It paints either a thin horizontal track with a
 * rounded handle or, when vertical, the handle image placed by value.
 */
#include "editor/QVSlider.h"

#include "editor/loadImageResource.h"

QVSlider::QVSlider() : handleImage (loadImageResource ("fader_handle"))
{
    // Starts mid-travel until the owner writes a value.
    value = 0.5f;
}

float QVSlider::draggedValue (const juce::MouseEvent& e)
{
    const auto position = e.getPosition();
    auto travel = static_cast<float> (horizontal ? position.x - lastMousePosition.x
                                                 : position.y - lastMousePosition.y);

    if (e.mods.isAltDown())
        travel *= 0.1f;

    lastMousePosition = position;

    // Moving right raises a horizontal slider and moving up raises a vertical one; travel divides
    // by the side length, at least 60.
    if (horizontal)
        return travel / static_cast<float> (juce::jmax (60, getWidth())) + value;

    return value - travel / static_cast<float> (juce::jmax (60, getHeight()));
}

void QVSlider::setValue (float newValue)
{
    EComponent::setValue (newValue, true);
}

void QVSlider::setCurrentValue (int, float newValue)
{
    EComponent::setValue (newValue, true);
}

juce::Rectangle<float> QVSlider::getHandleBounds() const
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());

    // The handle travels the side minus its own length: width 220, length 8, value 0.5 puts its
    // left edge at 106; vertically, value 1 sits at the top.
    if (horizontal)
        return { (width - handleLength) * value, height * 0.5f - handleThickness * 0.5f, handleLength, handleThickness };

    return { 0.0f, (1.0f - value) * (height - handleLength), handleThickness, handleLength };
}

void QVSlider::paint (juce::Graphics& g)
{
    if (horizontal)
        paintHorizontal (g);
    else if (handleImage.isValid())
        g.drawImage (handleImage, getHandleBounds(), juce::RectanglePlacement::stretchToFit);
}

void QVSlider::paintHorizontal (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff4a4a4a));

    const auto width = static_cast<float> (getWidth());
    const auto half = handleLength * 0.5f;

    // The one-pixel track runs between the handle centres at either end and is skipped when the
    // width leaves no room.
    if (width - half > half)
    {
        const auto middle = static_cast<float> (static_cast<int> (static_cast<float> (getHeight()) * 0.5f));
        g.fillRect (juce::Rectangle<float> (half, middle, width - 2.0f * half, 1.0f));
    }

    g.fillRoundedRectangle (getHandleBounds(), 2.0f);
}
