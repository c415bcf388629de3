/*
 * Paints several editor widgets in chosen states, lays each over an opaque ground colour, saves it
 * as a PNG and then reads every file back to compare it with the image kept in memory.
 * PictureFolder has to be built before anything is written: it uses the folder the environment
 * variable names, or makes a temporary one and sets the variable to it. The widgets all paint
 * between acquiring and releasing the shared fonts. The checks run after that, on the stored
 * images and files only.
 */
#include "PaintProbe.h"

#include "editor/PadButton.h"
#include "editor/QVChangeView.h"
#include "editor/QVImageKnob.h"
#include "editor/QVSlider.h"
#include "editor/SharedFonts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
constexpr auto pictureVariable = "PLIM_WIDGET_PICTURES";

// Asks for the pictures in a fresh temporary folder unless a folder is already asked for, and
// removes that temporary folder again at the end.
class PictureFolder
{
public:
    PictureFolder()
        : asked (juce::SystemStats::getEnvironmentVariable (pictureVariable, {})),
          folder (asked.isNotEmpty() ? juce::File (asked)
                                     : juce::File::getSpecialLocation (juce::File::tempDirectory)
                                           .getNonexistentChildFile ("plim-widget-pictures", {}))
    {
        // Runs in both cases, so a named folder that does not exist yet is created too.
        folder.createDirectory();

        // A folder someone named is left in the variable untouched.
        if (asked.isEmpty())
            ::setenv (pictureVariable, folder.getFullPathName().toRawUTF8(), 1);
    }

    ~PictureFolder()
    {
        // A named folder keeps its pictures. Only the temporary folder and the variable set for it
        // are removed.
        if (asked.isNotEmpty())
            return;

        ::unsetenv (pictureVariable);
        folder.deleteRecursively();
    }

    // Declared before folder so it is initialised first; folder's initialiser reads it, and
    // swapping the two members would read an empty string.
    const juce::String asked;
    const juce::File folder;
};

struct Picture
{
    juce::String name;
    juce::Image onGround;
    // Counted on the widget's own image, because the composite is opaque everywhere and would
    // always count as painted.
    int paintedPixels;
};
} // namespace

// Writes a few painted widgets as PNG files for looking at into the folder PLIM_WIDGET_PICTURES
// names (a temporary one when none is named), and checks that each file holds its widget.
TEST (WidgetPictures, WriteWhenAsked)
{
    const PictureFolder pictures;
    const juce::Colour ground (0xffe8e4dc);
    std::vector<Picture> written;

    SharedFonts::acquire (SharedFonts::fromEmbeddedTypeface ("RobotoMonoMedium_ttf"),
                          SharedFonts::fromEmbeddedTypeface ("RubikRegular_ttf"));
    const auto write = [&] (juce::Component& component, const juce::String& name)
    {
        const auto image = paintToImage (component);
        // The last argument clears the new image before the ground and the widget are drawn onto
        // it.
        juce::Image onGround (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
        juce::Graphics g (onGround);
        g.fillAll (ground);
        g.drawImageAt (image, 0, 0);
        savePng (onGround, name);
        // The composite is kept so the file read back can be compared with exactly what was saved.
        written.push_back ({ name, onGround, countOpaquePixels (image) });
    };

    QVImageKnob knob;
    knob.setSize (66, 66);
    knob.setup (2, "knob_tone_bass", nullptr);

    for (const auto value : { 0.0f, 0.5f, 1.0f })
    {
        knob.setValue (value);
        // One decimal place gives the names knob_0.0, knob_0.5 and knob_1.0.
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
        // Named by text length: "-6.02 dB" gives bubble_8 and the long text, which cannot fit in
        // 50 pixels, gives bubble_38.
        write (bubble, juce::String ("bubble_") + juce::String (std::strlen (text)));
    }

    PadButton pad;
    pad.setSize (120, 90);
    pad.setup ("PAPER SCRATCH", "F#", "paper_scratch", 6, nullptr);
    pad.flashTick (true);
    write (pad, "pad_lit");

    SharedFonts::release();

    for (const auto& picture : written)
    {
        SCOPED_TRACE (picture.name);
        const auto file = pictures.folder.getChildFile (picture.name + ".png");
        EXPECT_GT (picture.paintedPixels, 0) << "the widget paints something";
        // A missing or unreadable file loads as an invalid image, which cannot match the stored
        // one.
        EXPECT_TRUE (samePixels (juce::ImageFileFormat::loadFrom (file), picture.onGround));
    }
}
