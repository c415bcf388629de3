#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The face of a picker: the current item's name and a small arrow. A click on it (press, then
// release inside it) tells its listener, which opens the drop-down list.
class RevealButton : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void revealButtonClicked (RevealButton* face) = 0;
        // Reserved stepping operations; nothing calls them.
        virtual void selectNext() {}
        virtual void selectPrevious() {}
        virtual bool hasPrevious() { return false; }
        virtual bool hasNext() { return false; }
    };

    RevealButton();
    ~RevealButton() override = default;

    // Stores the name shown and repaints.
    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }
    bool isPressed() const noexcept { return pressed; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // Set by the list that holds the face; not owned.
    Listener* listener = nullptr;
    // A null image is not drawn.
    juce::Image arrowImage;

private:
    juce::String text { "unknown" };
    bool pressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RevealButton)
};
