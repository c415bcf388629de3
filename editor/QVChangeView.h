#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The small dark label that shows a control's value while the user holds it. It fades in
// while active and out otherwise, one step per owner timer tick, and never takes clicks.
class QVChangeView : public juce::Component
{
public:
    QVChangeView();
    ~QVChangeView() override = default;

    void setText (const juce::String& newText);
    // Moves the opacity 0.08 towards shown (active) or hidden; the owner calls it every tick.
    void fadeStep();

    void paint (juce::Graphics& g) override;
    void resized() override {}

    // Written by the owner: true while the bubble should fade in.
    bool active = false;
    juce::String text;
    float fadeAlpha = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVChangeView)
};
