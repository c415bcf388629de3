/*
 * Draws a picker's face and turns a press followed by a release inside its bounds into one
 * revealButtonClicked call to the listener. The pressed flag is set on press and cleared on
 * release, and it darkens the arrow while the button is held.
 */
#include "editor/RevealButton.h"

#include "editor/SharedFonts.h"
#include "editor/loadImageResource.h"

RevealButton::RevealButton()
    : arrowImage (loadImageResource ("picker_arrow"))
{
}

void RevealButton::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void RevealButton::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void RevealButton::mouseUp (const juce::MouseEvent& e)
{
    pressed = false;
    // Edges count as inside, so a release on the bottom or right edge still opens the list.
    const auto releasedInside = e.x >= 0 && e.y >= 0 && e.x <= getWidth() && e.y <= getHeight();

    // A release outside the button, or one with no listener set, only repaints so the arrow
    // returns to its fainter colour.
    if (releasedInside && listener != nullptr)
        listener->revealButtonClicked (this);
    else
        repaint();
}

void RevealButton::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    g.setColour (juce::Colour (0xff4a4a4a));
    g.setFont (SharedFonts::mono (16.0f));
    g.drawText (text, juce::Rectangle<float> (0.0f, 10.0f, width, height), juce::Justification::centredTop, true);

    if (arrowImage.isValid())
    {
        g.setColour (juce::Colour (pressed ? 0xff000000 : 0xa0000000));
        // The 9 by 6 arrow sits 20 pixels in from the right edge, with its centre 1 pixel above
        // the vertical middle.
        g.drawImage (arrowImage, { width - 20.0f, height * 0.5f - 4.0f, 9.0f, 6.0f }, juce::RectanglePlacement::stretchToFit);
    }
}
