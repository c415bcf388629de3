#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The dimmer laid over the whole editor while a drop-down list or a pad card is open. It darkens
// everything below it and tells its owner about every press, which the owner takes as the
// signal to close.
class BackgroundPlate : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void backgroundPlateClicked() = 0;
    };

    BackgroundPlate() = default;
    ~BackgroundPlate() override = default;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    // Set by the owner once, before the plate is first shown; not owned.
    Listener* listener = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackgroundPlate)
};
