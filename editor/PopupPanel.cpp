/*
 * Runs a pad's settings card. setup binds the card to its pad, owner and overlay parent; show asks
 * the owner for bounds and puts a full-size plate and then the card into the overlay parent; hide
 * takes both out again. Slider moves reach valueChanged, which rewrites the row text and passes
 * the value on with the pad added. Gesture begins and ends are passed on the same way and tracked
 * per row in gestureOpen. Being shown just means having a parent.
 */
#include "editor/PopupPanel.h"

#include "editor/SharedFonts.h"
#include "editor/loadImageResource.h"

#include <cmath>

// Indexed in the order of the Row enum below; getDefaultValue reads the defaults table.
const char* const PopupPanel::popupRowNames[rowCount] = { "PAN", "GAIN", "DYNAMICS", "ROOM", "REVERB", "PITCH" };
const float PopupPanel::popupRowDefaults[rowCount] = { 0.5f, 0.7f, 0.4f, 0.5f, 0.2f, 0.5f };

namespace
{
enum Row
{
    panRow,
    gainRow,
    dynamicsRow,
    roomRow,
    reverbRow,
    pitchRow
};

const juce::Colour inkColour { 0xff4a4a4a };
constexpr float textHeight = 14.0f;
constexpr float rowTop = 20.0f;
constexpr float rowStep = 30.0f;

// Maps 0 to 1 across full left, centre and full right, truncating percentages: 0.25 gives (1 -
// 0.5) * 100 = "50% L", 0.75 gives 0.25 * 2 * 100 = "50% R", and only exactly 0.5 reads CENTER.
juce::String panText (float v)
{
    if (v < 0.5f)
        return juce::String ((int) ((1.0f - 2.0f * v) * 100.0f)) + "% L";

    if (v > 0.5f)
    {
        const auto t = (float) (((double) v - 0.5) * 2.0);
        return juce::String ((int) (t * 100.0f)) + "% R";
    }

    return "CENTER";
}

juce::String decibelText (float v)
{
    if (v <= 0.00001f)
        return "-inf dB";

    const auto d = 20.0f * std::log10 (v);

    if (d <= -100.0f)
        return "-inf dB";

    return juce::String ((double) d, d >= -10.0f ? 1 : 2) + " dB";
}

// Takes v + 0.5 as a frequency ratio: 0.5 gives ratio 1 and 0 CENT, 1 gives 1200 * log2 (1.5) =
// 701.96, rounded to 702 CENT, and 0 gives -1200 CENT.
juce::String centText (float v)
{
    const auto ratio = (float) ((double) v + 0.5);
    return juce::String ((int) std::lround (1200.0f * std::log2 (ratio))) + " CENT";
}
} // namespace

PopupPanel::PopupPanel()
    : arrowLeftImage (loadImageResource ("popup_arrow_left")),
      arrowRightImage (loadImageResource ("popup_arrow_right"))
{
    plate.listener = this;
}

PopupPanel::~PopupPanel()
{
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);

    if (auto* parent = plate.getParentComponent())
        parent->removeChildComponent (&plate);
}

void PopupPanel::setup (int pad, juce::Component* parent, Delegate* owner)
{
    padIndex = pad;
    overlayParent = parent;
    delegate = owner;

    // Each slider's parameter index is its row, so the row arrives as the index in valueChanged
    // and the gesture callbacks.
    for (int row = 0; row < rowCount; ++row)
    {
        auto& slider = sliders[(size_t) row];
        slider.setParameterIndex (row);
        slider.setCallback (this);
        slider.horizontal = true;
        slider.handleThickness = 26.0f;
        slider.handleLength = 8.0f;
        slider.setVisible (true);
        addChildComponent (slider);

        auto& label = valueLabels[(size_t) row];
        label.setFont (SharedFonts::mono (textHeight));
        label.setJustificationType (juce::Justification::centredLeft);
        label.setColour (juce::Label::textColourId, inkColour);
        label.setText ("", juce::dontSendNotification);
        label.setVisible (true);
        addChildComponent (label);
    }
}

void PopupPanel::show()
{
    if (overlayParent == nullptr || delegate == nullptr)
        return;

    // Bounds are refreshed on every call, so showing an open card again only moves it.
    setBounds (delegate->getPopupBounds (padIndex).toNearestInt());

    if (isShown())
        return;

    // The plate covers the whole overlay parent and is added first, so the card lands in front of
    // it and any press off the card hits the plate.
    plate.setBounds (0, 0, overlayParent->getWidth(), overlayParent->getHeight());
    plate.setVisible (true);
    overlayParent->addChildComponent (plate);
    setVisible (true);
    overlayParent->addChildComponent (this);
}

void PopupPanel::hide()
{
    for (int row = 0; row < rowCount; ++row)
        if (gestureOpen[(size_t) row])
            gestureEnd (&sliders[(size_t) row], row);

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);

    if (auto* parent = plate.getParentComponent())
        parent->removeChildComponent (&plate);
}

bool PopupPanel::isShown() const noexcept
{
    return getParentComponent() != nullptr;
}

juce::String PopupPanel::valueText (int row, float value)
{
    switch (row)
    {
        case panRow: return panText (value);
        case gainRow:
        case roomRow:
        case reverbRow: return decibelText (value);
        case dynamicsRow: return juce::String ((int) (value * 100.0f)) + "%";
        case pitchRow: return centText (value);
        default: return {};
    }
}

// Values outside 0 to 1 (or not a number) come only from a faulty caller; they are shown as the
// nearest end of the range so every text stays defined.
void PopupPanel::updateRowText (int row, float value)
{
    if (! isRow (row))
        return;

    const auto shown = std::isnan (value) ? 0.0f : juce::jlimit (0.0f, 1.0f, value);
    valueLabels[(size_t) row].setText (valueText (row, shown), juce::dontSendNotification);
}

// Example with inset 10: row 2 at left 90, width 220 gives x 100, y 10 + 20 + 60 = 90, size 220 by
// 30.
juce::Rectangle<int> PopupPanel::rowArea (int row, float left, float width) const
{
    const auto p = frameInset;
    return juce::Rectangle<float> (p + left, p + rowTop + rowStep * (float) row, width, rowStep).toNearestInt();
}

void PopupPanel::resized()
{
    for (int row = 0; row < rowCount; ++row)
    {
        sliders[(size_t) row].setBounds (rowArea (row, 90.0f, 220.0f));
        valueLabels[(size_t) row].setBounds (rowArea (row, 320.0f, 120.0f));
    }
}

void PopupPanel::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto p = frameInset;

    shadowCard.drawShadow (g, width, height, p);
    paintArrow (g);

    const auto card = ShadowCard::cardArea (width, height, p);
    ShadowCard::drawCard (g, { std::trunc (card.getX()), std::trunc (card.getY()),
                               std::trunc (card.getWidth()), std::trunc (card.getHeight()) });

    g.setFont (SharedFonts::text (textHeight));
    g.setColour (inkColour);

    // Names share the row bands of rowArea, so each lines up with its slider and value text.
    for (int row = 0; row < rowCount; ++row)
        g.drawText (popupRowNames[row], juce::Rectangle<float> (p + 25.0f, p + rowTop + rowStep * (float) row, 100.0f, rowStep),
                    juce::Justification::centredLeft, true);
}

void PopupPanel::paintArrow (juce::Graphics& g)
{
    if (delegate == nullptr)
        return;

    // The owner gives the arrow's side and height on every paint, so the arrow follows the card's
    // placement.
    const auto onLeft = delegate->isPopupArrowOnLeft (padIndex);
    const auto y = delegate->getPopupArrowY (padIndex);
    const auto& arrow = onLeft ? arrowLeftImage : arrowRightImage;
    const auto x = onLeft ? 0.0f : (float) getWidth() - 20.0f;

    if (arrow.isValid())
        g.drawImage (arrow, { x, y, 20.0f, 27.0f }, juce::RectanglePlacement::stretchToFit);
}

void PopupPanel::backgroundPlateClicked()
{
    hide();
}

void PopupPanel::valueChanged (EComponent*, int row, float value)
{
    if (! isRow (row))
        return;

    // The text is rewritten before the owner hears, and the owner gets the raw value rather than
    // the clamped one shown.
    updateRowText (row, value);

    if (delegate != nullptr)
        delegate->popupValueChanged (padIndex, row, value);
}

float PopupPanel::getDefaultValue (int row)
{
    return isRow (row) ? popupRowDefaults[row] : 0.0f;
}

float PopupPanel::getValue (int)
{
    return 0.0f;
}

void PopupPanel::gestureBegin (EComponent*, int row)
{
    if (! isRow (row) || delegate == nullptr)
        return;

    // Marking a row open only when a delegate exists means gestureEnd never reports an end without
    // a begin.
    gestureOpen[(size_t) row] = true;
    delegate->popupGestureBegin (padIndex, row);
}

// Only a gesture the owner was told had begun is ended, so a release arriving after hide()
// already closed it is not reported twice.
void PopupPanel::gestureEnd (EComponent*, int row)
{
    if (! isRow (row) || ! gestureOpen[(size_t) row] || delegate == nullptr)
        return;

    gestureOpen[(size_t) row] = false;
    delegate->popupGestureEnd (padIndex, row);
}
