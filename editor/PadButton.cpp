/*
 * Draws a pad tile whose dark plate fades as fadeCounter climbs after each trigger. A click
 * released inside the tile is passed to the delegate with the pad's index.
 */
#include "editor/PadButton.h"

#include "editor/SharedFonts.h"
#include "editor/loadImageResource.h"

namespace
{
// Lighter than the title, yet dark enough to read at its small size on the pad's tile.
constexpr juce::uint32 noteNameColour = 0xff6a6a6a;
} // namespace

void PadButton::setup (const char* padTitle, const char* padNoteName, const char* imageName, int index, Delegate* owner)
{
    title = padTitle;
    noteName = padNoteName;
    padIndex = index;
    delegate = owner;
    icon = loadImageResource (imageName);
}

void PadButton::flashTick (bool triggered)
{
    // Any trigger restarts the fade, even on a plate that is already lit.
    if (triggered)
        fadeCounter = 0;

    // A lit plate that is triggered again, or an unlit one with no trigger, has no state to
    // change; only the counter reset above applies.
    if (triggered == lit)
        return;

    if (triggered)
    {
        lit = true;
    }
    else if (++fadeCounter >= flashTicks)
    {
        // Held at flashTicks, so later ticks leave the plate fully faded.
        fadeCounter = flashTicks;
        lit = false;
    }

    repaint();
}

void PadButton::mouseUp (const juce::MouseEvent& e)
{
    const auto position = e.getPosition();
    // Edges count as inside. A press dragged off the tile and released there is not a click.
    const bool inside = position.x >= 0 && position.x <= getWidth() && position.y >= 0 && position.y <= getHeight();

    if (! inside)
    {
        repaint();
        return;
    }

    if (delegate != nullptr)
        delegate->padClicked (padIndex);
}

void PadButton::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();

    // Alpha falls from 0.2 at counter 0, to 0.1 at 5, to 0 at 10.
    const auto plateAlpha = 0.2f - (static_cast<float> (fadeCounter) / 10.0f) * 0.2f;
    g.setColour (juce::Colour::fromFloatRGBA (0.0f, 0.0f, 0.0f, plateAlpha));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);

    g.setColour (juce::Colour (0xff4a4a4a));
    g.setFont (SharedFonts::text (14.0f));
    g.drawText (title, juce::Rectangle<int> (0, 5, width, height), juce::Justification::centredTop, true);

    if (icon.isValid())
        g.drawImage (icon, juce::Rectangle<float> (static_cast<float> (width) * 0.5f - 40.0f, static_cast<float> (height) * 0.5f - 40.0f, 80.0f, 80.0f),
                     juce::RectanglePlacement::stretchToFit);

    g.setColour (juce::Colour (noteNameColour));
    g.setFont (SharedFonts::text (11.0f));
    // Shifted up 5 px, so the bottom-centred note name stands clear of the tile's lower edge.
    g.drawText (noteName, juce::Rectangle<int> (0, -5, width, height), juce::Justification::centredBottom, true);
}
