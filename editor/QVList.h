#pragma once

#include "editor/BackgroundPlate.h"
#include "editor/RevealButton.h"
#include "editor/ShadowCard.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A picker's drop-down list: one row per item on a shadowed card, shown over a dimmer plate
// that covers the owner's window. Its face (a RevealButton) opens it; a press on the plate
// closes it; a press and release on the same row chooses that row. The list never closes
// itself after a choice: the owner does.
//
// The owner configures it after construction, in this order: overlayParent, listId, delegate,
// items, itemCount, selectedIndex; then face.setText (name of the selected item), then adds the
// face to its own layout.
class QVList : public juce::Component,
               public RevealButton::Listener,
               public BackgroundPlate::Listener
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // The user chose a different item.
        virtual void listItemSelected (int listId, int index) = 0;
        // Where the list goes, in the overlay parent's coordinates.
        virtual juce::Rectangle<float> getListBounds (int listId) = 0;
    };

    QVList();
    // Takes the plate out of the overlay parent when the list goes while open.
    ~QVList() override;

    // Shows an index without telling the delegate (a restored value). An index outside the
    // list is ignored.
    void setSelectedIndex (int index);
    void close();
    bool isOpen() const noexcept;

    // The row under a y position relative to the list, or -1 for none. Only y counts.
    int rowAt (int y) const noexcept;
    int getPressedIndex() const noexcept { return pressedIndex; }
    // The item's name, or an empty string for an index outside the list.
    juce::String itemName (int index) const;

    void revealButtonClicked (RevealButton* face) override;
    void backgroundPlateClicked() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    BackgroundPlate plate;
    RevealButton face;

    // Written by the owner before first use; none is owned.
    juce::Component* overlayParent = nullptr;
    Delegate* delegate = nullptr;
    const char* const* items = nullptr;
    int itemCount = 0;
    int selectedIndex = 0;
    int listId = 0;

private:
    static constexpr float rowBandMargin = 17.0f;

    bool isValidIndex (int index) const noexcept;
    void open();
    float rowHeight() const noexcept;

    int pressedIndex = -1;
    ShadowCard shadowCard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVList)
};
