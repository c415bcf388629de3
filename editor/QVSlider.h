#pragma once

#include "editor/EComponent.h"

// A linear control. Vertical (the default) it is a fader drawn as the "fader_handle" image
// over the window's track; horizontal it is a thin line with a small rounded handle. Dragging
// up or right raises the value; Alt drags ten times finer.
class QVSlider : public EComponent
{
public:
    QVSlider();
    ~QVSlider() override = default;

    void paint (juce::Graphics& g) override;

    using EComponent::setValue;
    // Stores and repaints even when the value is the one shown.
    void setValue (float newValue) override;
    void setCurrentValue (int ignored, float newValue) override;

    // Where the handle is drawn for the current value.
    juce::Rectangle<float> getHandleBounds() const;

    juce::Image handleImage;
    // Written by the owner after construction; a horizontal slider usually takes a 26 x 8
    // handle.
    bool horizontal = false;
    float handleLength = 13.0f;
    float handleThickness = 36.0f;

protected:
    float draggedValue (const juce::MouseEvent& e) override;

private:
    void paintHorizontal (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVSlider)
};
