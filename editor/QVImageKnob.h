#pragma once

#include "editor/EComponent.h"

// A rotary control: one image turned through 270 degrees, the middle value upright.
// Dragging up raises the value; Alt drags ten times finer.
class QVImageKnob : public EComponent
{
public:
    QVImageKnob() = default;
    ~QVImageKnob() override = default;

    // Binds the knob to a parameter and its owner and loads its image.
    void setup (int index, const char* imageName, QVUICallback* owner);

    void paint (juce::Graphics& g) override;
    void resized() override {}

    // These change nothing when the value is the one shown, so an idle timer refresh costs no
    // repaint.
    void setValue (float newValue, bool shouldRepaint) override;
    void setValue (float newValue) override;
    void setCurrentValue (int ignored, float newValue) override;

    // Radians for a value: -135 degrees at 0, upright at 0.5, +135 degrees at 1.
    static float angleForValue (float value);

    juce::Image knobImage;

protected:
    float draggedValue (const juce::MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVImageKnob)
};
