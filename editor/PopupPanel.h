#pragma once

#include "editor/BackgroundPlate.h"
#include "editor/QVSlider.h"
#include "editor/QVUICallback.h"
#include "editor/ShadowCard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// A pad's settings card: six horizontal sliders (pan, gain, dynamics, room, reverb, pitch),
// each with its name and its value as text, on a shadowed card with an arrow pointing at the
// pad. It is shown over a dimmer plate; a press anywhere outside the card hides it. The card
// is its sliders' callback and passes their changes on to its owner with the pad added.
class PopupPanel : public juce::Component,
                   public BackgroundPlate::Listener,
                   public QVUICallback
{
public:
    static constexpr int rowCount = 6;
    static const char* const popupRowNames[rowCount];
    static const float popupRowDefaults[rowCount];

    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // The user moved a row's slider to value (0 to 1).
        virtual void popupValueChanged (int pad, int row, float value) = 0;
        // The card's bounds in the overlay parent's coordinates.
        virtual juce::Rectangle<float> getPopupBounds (int pad) = 0;
        // Whether the arrow sits at the card's left edge (else at its right edge).
        virtual bool isPopupArrowOnLeft (int pad) = 0;
        // The arrow's top, in the card's own coordinates.
        virtual float getPopupArrowY (int pad) = 0;
        virtual void popupGestureBegin (int pad, int row) = 0;
        virtual void popupGestureEnd (int pad, int row) = 0;
    };

    PopupPanel();
    // Takes the card and its plate out of the overlay parent when the card goes while shown.
    ~PopupPanel() override;

    // Binds the card to its pad and owner and configures its rows; call once, before show.
    void setup (int padIndex, juce::Component* overlayParent, Delegate* delegate);
    void show();
    // Hides the card and its plate, first ending any slider gesture still open.
    void hide();
    bool isShown() const noexcept;

    // Writes one row's value text; rows outside 0 to 5 are ignored.
    void updateRowText (int row, float value);
    // The text a row shows for a value.
    static juce::String valueText (int row, float value);

    int getPadIndex() const noexcept { return padIndex; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    void backgroundPlateClicked() override;

    void valueChanged (EComponent* source, int row, float value) override;
    float getDefaultValue (int row) override;
    float getValue (int row) override;
    void gestureBegin (EComponent* source, int row) override;
    void gestureEnd (EComponent* source, int row) override;

    // The owner writes the pad's values into the sliders (setValue) and texts (updateRowText).
    std::array<QVSlider, rowCount> sliders;
    std::array<juce::Label, rowCount> valueLabels;
    float frameInset = 10.0f;
    juce::Image arrowLeftImage;
    juce::Image arrowRightImage;

private:
    static bool isRow (int row) noexcept { return row >= 0 && row < rowCount; }
    juce::Rectangle<int> rowArea (int row, float left, float width) const;
    void paintArrow (juce::Graphics& g);

    int padIndex = 0;
    Delegate* delegate = nullptr;
    juce::Component* overlayParent = nullptr;
    BackgroundPlate plate;
    ShadowCard shadowCard;
    // Rows whose slider gesture the owner has been told of and not yet seen ended.
    std::array<bool, rowCount> gestureOpen {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupPanel)
};
