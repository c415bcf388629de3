/*
 * Draws the value bubble as a dark box with a light border and centred text, faded through
 * setAlpha on the owner's ticks.
 */
#include "editor/QVChangeView.h"

#include "editor/SharedFonts.h"

QVChangeView::QVChangeView()
{
    // Presses fall through to the controls beneath, and it starts fully transparent.
    setInterceptsMouseClicks (false, false);
    setAlpha (0.0f);
}

void QVChangeView::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void QVChangeView::fadeStep()
{
    constexpr float step = 0.08f;

    // From hidden, 13 ticks reach full: 12 steps give 0.96 and the 13th clamps to 1.
    if (active)
    {
        fadeAlpha = juce::jmin (1.0f, fadeAlpha + step);
    }
    else
    {
        // A hidden idle bubble skips setAlpha, so quiet ticks do no work.
        if (fadeAlpha == 0.0f)
            return;

        fadeAlpha = juce::jmax (0.0f, fadeAlpha - step);
    }

    setAlpha (fadeAlpha);
}

void QVChangeView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour::fromFloatRGBA (0.15f, 0.15f, 0.17f, 1.0f));
    g.setColour (juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.75f));
    g.drawRect (getLocalBounds().toFloat(), 1.0f);
    g.setFont (SharedFonts::mono (12.0f));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}
