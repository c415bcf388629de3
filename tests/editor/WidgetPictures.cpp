#include "PaintProbe.h"

#include "editor/PadButton.h"
#include "editor/QVChangeView.h"
#include "editor/QVImageKnob.h"
#include "editor/QVSlider.h"
#include "editor/SharedFonts.h"

#include <gtest/gtest.h>

// Writes a few painted widgets as PNG files for looking at, when PLIM_WIDGET_PICTURES names
// a folder; otherwise skipped.
TEST (WidgetPictures, WriteWhenAsked)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("PLIM_WIDGET_PICTURES", {});

    if (folder.isEmpty())
        GTEST_SKIP() << "set PLIM_WIDGET_PICTURES to a folder to write the pictures";

    SharedFonts::acquire (SharedFonts::fromEmbeddedTypeface ("RobotoMonoMedium_ttf"),
                          SharedFonts::fromEmbeddedTypeface ("RubikRegular_ttf"));
    const auto write = [] (juce::Component& component, const juce::String& name)
    {
        const auto image = paintToImage (component);
        juce::Image onGround (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
        juce::Graphics g (onGround);
        g.fillAll (juce::Colour (0xffe8e4dc));
        g.drawImageAt (image, 0, 0);
        savePng (onGround, name);
    };

    QVImageKnob knob;
    knob.setSize (66, 66);
    knob.setup (2, "knob_tone_bass", nullptr);

    for (const auto value : { 0.0f, 0.5f, 1.0f })
    {
        knob.setValue (value);
        write (knob, "knob_" + juce::String (value, 1));
    }

    QVSlider fader;
    fader.setSize (36, 181);
    fader.setValue (0.8f);
    write (fader, "fader");

    QVSlider slider;
    slider.horizontal = true;
    slider.handleThickness = 26.0f;
    slider.handleLength = 8.0f;
    slider.setSize (200, 30);
    slider.setValue (0.3f);
    write (slider, "slider");

    QVChangeView bubble;
    bubble.setSize (50, 18);

    for (const auto* text : { "-6.02 dB", "a value text far wider than the bubble" })
    {
        bubble.setText (text);
        write (bubble, juce::String ("bubble_") + juce::String (std::strlen (text)));
    }

    PadButton pad;
    pad.setSize (120, 90);
    pad.setup ("PAPER SCRATCH", "F#", "paper_scratch", 6, nullptr);
    pad.flashTick (true);
    write (pad, "pad_lit");

    SharedFonts::release();
}
