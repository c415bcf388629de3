#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Counts a component's repaint requests: JUCE hands every repaint of a visible component to
// its cached image, so this stands in for one. The component owns it once attached.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    // Makes the component visible, attaches a counter to it and returns the counter.
    static RepaintCounter& attachTo (juce::Component& component)
    {
        auto* counter = new RepaintCounter();
        component.setVisible (true);
        component.setCachedComponentImage (counter);
        counter->repaints = 0;
        return *counter;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return count(); }
    bool invalidate (const juce::Rectangle<int>&) override { return count(); }
    void releaseResources() override {}

    int repaints = 0;

private:
    RepaintCounter() = default;

    bool count()
    {
        ++repaints;
        return false;
    }
};
