/*
 * Runs the drop-down list. The list is a child of its plate from construction, so open adds only
 * the plate to the overlay parent, sizes it to cover that parent and places the list where the
 * delegate says; close takes the plate out, and the list goes with it. Rows share the height left
 * between two 17-pixel margins. mouseDown marks the pressed row and mouseUp commits it. Only a
 * user choice reaches the delegate; setSelectedIndex updates the face silently.
 */
#include "editor/QVList.h"

#include "editor/SharedFonts.h"

namespace
{
// A shade darker than the pad cards, so that the light highlight of the selected row stands
// out at a glance.
constexpr juce::uint32 listCardColour = 0xffd3cbc2;
} // namespace

QVList::QVList()
{
    face.listener = this;
    setVisible (true);
    plate.addChildComponent (this);
    plate.listener = this;
}

QVList::~QVList()
{
    close();
}

bool QVList::isValidIndex (int index) const noexcept
{
    // A null items pointer makes every index invalid, so itemName returns an empty string.
    return items != nullptr && index >= 0 && index < itemCount;
}

juce::String QVList::itemName (int index) const
{
    return isValidIndex (index) ? juce::String (items[index]) : juce::String();
}

void QVList::setSelectedIndex (int index)
{
    if (! isValidIndex (index))
        return;

    selectedIndex = index;
    face.setText (itemName (index));
    repaint();
}

bool QVList::isOpen() const noexcept
{
    return plate.getParentComponent() != nullptr;
}

void QVList::open()
{
    if (overlayParent == nullptr || delegate == nullptr)
        return;

    plate.setVisible (true);
    overlayParent->addChildComponent (plate);
    plate.setBounds (0, 0, overlayParent->getWidth(), overlayParent->getHeight());
    setBounds (delegate->getListBounds (listId).toNearestInt());
}

// The plate is taken from whatever holds it, so closing stays safe even after the overlay
// parent has let go of its children.
void QVList::close()
{
    if (auto* parent = plate.getParentComponent())
        parent->removeChildComponent (&plate);
}

void QVList::revealButtonClicked (RevealButton*)
{
    open();
}

void QVList::backgroundPlateClicked()
{
    close();
}

float QVList::rowHeight() const noexcept
{
    return juce::jmax (0.0f, (float) getHeight() - 2.0f * rowBandMargin) / (float) itemCount;
}

int QVList::rowAt (int y) const noexcept
{
    // Example: height 200 leaves a band of 166; with 4 items, y = 60 maps to (60 - 17) / 166 * 4 =
    // 1.04, row 1.
    const auto band = juce::jmax (0.0f, (float) getHeight() - 2.0f * rowBandMargin);

    if (itemCount <= 0 || band <= 0.0f)
        return -1;

    const auto index = (int) (((float) y - rowBandMargin) / band * (float) itemCount);
    return index >= 0 && index < itemCount ? index : -1;
}

void QVList::mouseDown (const juce::MouseEvent& e)
{
    pressedIndex = -1;
    const auto index = rowAt (e.y);

    if (index < 0)
        return;

    pressedIndex = index;
    repaint();
}

void QVList::mouseUp (const juce::MouseEvent& e)
{
    const auto index = rowAt (e.y);
    const auto releasedOnPressedRow = index >= 0 && index == pressedIndex;
    pressedIndex = -1;

    // A release elsewhere, or on the row already selected, reports nothing; the repaint below
    // still clears the pressed highlight.
    if (releasedOnPressedRow && index != selectedIndex)
    {
        selectedIndex = index;
        face.setText (itemName (index));

        if (delegate != nullptr)
            delegate->listItemSelected (listId, selectedIndex);
    }

    repaint();
}

void QVList::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    shadowCard.drawShadow (g, width, height, 0.0f);
    ShadowCard::drawCard (g, ShadowCard::cardArea (width, height, 0.0f), juce::Colour (listCardColour));
    g.setFont (SharedFonts::mono (14.0f));

    if (itemCount <= 0)
        return;

    const auto step = rowHeight();
    // Highlights start at x 20 and end 20 short of the right edge: a 200-wide list gives 160-wide
    // rows, at whole-pixel heights and tops.
    const auto rowWidth = juce::jmax (0.0f, width - 20.0f) - 20.0f;
    const auto rowHeightInt = (float) (int) step;

    for (int i = 0; i < itemCount; ++i)
    {
        const auto rowY = (float) (int) (rowBandMargin + (float) i * step);

        if (i == selectedIndex || i == pressedIndex)
        {
            g.setColour (juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.8f));
            g.fillRoundedRectangle ({ 20.0f, rowY, rowWidth, rowHeightInt }, 2.0f);
        }

        g.setColour (juce::Colour (0xff0a0f15));
        g.drawText (itemName (i), juce::Rectangle<float> (25.0f, rowY, rowWidth, rowHeightInt),
                    juce::Justification::centredLeft, true);
    }
}
