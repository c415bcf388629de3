// Draws every image of the editor and writes each as name.png and name@2x.png.
//
// usage: plim_art_generator <output folder> <label font .ttf>

#include "ActionIcons.h"
#include "ArtWriter.h"
#include "BackgroundDrawer.h"
#include "CardPartsDrawer.h"
#include "ControlPartsDrawer.h"
#include "DesignLanguage.h"
#include "HouseholdIcons.h"
#include "KnobDrawer.h"
#include "editor/EditorLayout.h"

#include <iostream>

namespace
{
// Side of the square image each pad icon is drawn into.
constexpr int iconSize = 80;

void writeBackground (ArtWriter& writer, const DesignLanguage& design)
{
    const BackgroundDrawer background (design);
    // The background is opaque, so it is stored without an alpha channel; its size is the editor's
    // full width and height.
    writer.write ("bg", EditorLayout::width, EditorLayout::height, [&] (ArtCanvas& canvas) { background.draw (canvas); }, ArtWriter::Alpha::drop);
}

void writeKnobs (ArtWriter& writer, const DesignLanguage& design)
{
    const KnobDrawer knobs (design);
    using Style = KnobDrawer::Style;
    // Two caps use the space style and three the tone style; each name becomes a file pair.
    const std::pair<const char*, Style> caps[] = { { "knob_space_level", Style::space },
                                                   { "knob_space_decay", Style::space },
                                                   { "knob_tone_bass", Style::tone },
                                                   { "knob_tone_mid", Style::tone },
                                                   { "knob_tone_treble", Style::tone } };
    // A C++17 lambda cannot capture a structured binding, so each loop re-binds the value with an
    // init-capture; the painter runs inside write, so the other captures by reference are enough.
    for (const auto& [name, style] : caps)
        writer.write (name, KnobDrawer::size, KnobDrawer::size,
                      [&, style = style] (ArtCanvas& canvas) { knobs.drawCap (canvas, style); });
}

void writePadIcons (ArtWriter& writer, const DesignLanguage& design)
{
    using Draw = void (*) (const IconPen&);
    // Twelve icons, each named by the files it is written to; the drawers are plain static
    // functions, so they fit one table of function pointers.
    const std::pair<const char*, Draw> icons[] = {
        { "sofa_clap", HouseholdIcons::drawSofa },         { "stick_on_edge", ActionIcons::drawStickOnEdge },
        { "snusdosa", HouseholdIcons::drawSnusTin },       { "finger_snap", ActionIcons::drawFingerSnap },
        { "hand_clap", ActionIcons::drawHandClap },        { "pot", HouseholdIcons::drawPot },
        { "paper_scratch", ActionIcons::drawPaperScratch }, { "toy_drum", ActionIcons::drawToyDrum },
        { "car_keys", HouseholdIcons::drawCarKeys },       { "silverware", HouseholdIcons::drawSilverware },
        { "big_box", HouseholdIcons::drawBigBox },         { "floor_stomp", ActionIcons::drawFloorStomp },
    };
    // Each painting makes a fresh IconPen on that canvas's graphics context, living until the end
    // of the call, so the 1x and 2x images get separate pens.
    for (const auto& [name, draw] : icons)
        writer.write (name, iconSize, iconSize,
                      [&, draw = draw] (ArtCanvas& canvas) { draw (IconPen (canvas.graphics(), design)); });
}

void writeControlParts (ArtWriter& writer, const DesignLanguage& design)
{
    const ControlPartsDrawer parts (design);
    writer.write ("fader_handle", ControlPartsDrawer::faderHandleWidth, ControlPartsDrawer::faderHandleLength, [&] (ArtCanvas& canvas) { parts.drawFaderHandle (canvas); });
    // The 9 x 6 image matches the triangle drawPickerArrow draws from (0, 0).
    writer.write ("picker_arrow", 9, 6, [&] (ArtCanvas& canvas) { parts.drawPickerArrow (canvas); });

    const auto& colours = design.palette;
    const std::tuple<const char*, juce::Colour, bool> leds[] = { { "led_green", colours.ledGreen, true },
                                                                 { "led_yellow", colours.ledYellow, true },
                                                                 { "led_red", colours.ledRed, true },
                                                                 { "led_off", colours.ledOff, false } };
    // Three lit lamps and one unlit one, each 3 x 3.
    for (const auto& [name, colour, lit] : leds)
        writer.write (name, 3, 3, [&, colour = colour, lit = lit] (ArtCanvas& canvas) { parts.drawLed (canvas, colour, lit); });
}

void writeCardParts (ArtWriter& writer, const DesignLanguage& design)
{
    const CardPartsDrawer parts (design);
    using Side = CardPartsDrawer::Side;
    const std::pair<const char*, Side> tiles[] = { { "shadow_N", Side::north },      { "shadow_S", Side::south },
                                                   { "shadow_W", Side::west },       { "shadow_E", Side::east },
                                                   { "shadow_NW", Side::northWest }, { "shadow_NE", Side::northEast },
                                                   { "shadow_SW", Side::southWest }, { "shadow_SE", Side::southEast } };
    // Eight 10 x 10 tiles, one for each side and corner of the nine-slice shadow.
    for (const auto& [name, side] : tiles)
        writer.write (name, 10, 10, [&, side = side] (ArtCanvas& canvas) { parts.drawShadowTile (canvas, side); });

    // Both arrows share the 20 x 27 size that CardPartsDrawer draws into.
    writer.write ("popup_arrow_left", 20, 27, [&] (ArtCanvas& canvas) { parts.drawPopupArrow (canvas, true); });
    writer.write ("popup_arrow_right", 20, 27, [&] (ArtCanvas& canvas) { parts.drawPopupArrow (canvas, false); });
}
} // namespace

int main (int argc, char** argv)
{
    // A wrong argument count exits with 2; every other failure exits with 1.
    if (argc != 3)
    {
        std::cerr << "usage: plim_art_generator <output folder> <label font .ttf>\n";
        return 2;
    }

    // Both paths resolve against the working directory; an absolute path is used as given.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const DesignLanguage design (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    // The font is checked before the folder is made, so a bad font creates no folder.
    if (! design.isValid())
    {
        std::cerr << "plim_art_generator: cannot load the font " << argv[2] << "\n";
        return 1;
    }
    // createDirectory also succeeds when the folder already exists.
    if (! folder.createDirectory())
    {
        std::cerr << "plim_art_generator: cannot create " << argv[1] << "\n";
        return 1;
    }

    ArtWriter writer (folder);
    // Each group goes on writing after a failure; the writer only records it, and the outcome is
    // checked once at the end.
    writeBackground (writer, design);
    writeKnobs (writer, design);
    writePadIcons (writer, design);
    writeControlParts (writer, design);
    writeCardParts (writer, design);

    if (! writer.succeeded())
    {
        std::cerr << "plim_art_generator: could not write every image into " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
