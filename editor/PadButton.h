#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One pad tile: a plate that flashes when the engine plays the pad, the pad's title, its icon
// and its note name. A click asks the delegate to open the pad's settings card.
class PadButton : public juce::Component
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void padClicked (int padIndex) = 0;
    };

    // Ticks after a trigger until the plate is dark again.
    static constexpr int flashTicks = 10;

    PadButton() = default;
    ~PadButton() override = default;

    // The texts are not copied and must outlive the pad.
    void setup (const char* padTitle, const char* padNoteName, const char* imageName, int index, Delegate* owner);

    // Advances the flash by one timer tick, given whether the pad was triggered since the
    // last one, and repaints when the plate changes.
    void flashTick (bool triggered);

    void mouseDown (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    const char* title = nullptr;
    const char* noteName = nullptr;
    juce::Image icon;
    int padIndex = 0;
    bool lit = false;
    Delegate* delegate = nullptr;
    int fadeCounter = flashTicks;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadButton)
};
