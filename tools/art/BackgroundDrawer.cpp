/*
 * Paints the editor's static background into one canvas: a base fill, then the pad tray, the
 * engraved divider, the wells and boxes of the tone, space and master sections, the printed labels
 * and the word mark, each step painting over the ones before. Positions come from the layout's
 * rectangles, and the knob wells are handed to a KnobDrawer built from the same design. Shadows go
 * through the canvas so they blur at full resolution, and each is laid before the shape it belongs
 * to, so that shape covers its inner part.
 */
#include "BackgroundDrawer.h"

#include "ControlPartsDrawer.h"
#include "PanelLabels.h"
#include "editor/EditorLayout.h"

namespace
{
using Layout = EditorLayout;

juce::Path roundedRect (juce::Rectangle<float> area, float corner)
{
    juce::Path path;
    path.addRoundedRectangle (area, corner);
    return path;
}
} // namespace

BackgroundDrawer::BackgroundDrawer (const DesignLanguage& designLanguage)
    : design (designLanguage), knobs (designLanguage)
{
}

void BackgroundDrawer::draw (ArtCanvas& canvas) const
{
    auto& g = canvas.graphics();
    g.fillAll (design.palette.base);

    drawPadTray (canvas);
    drawDivider (g);
    drawToneSection (canvas);
    drawSpaceSection (canvas);
    drawMasterSection (canvas);
    // Labels come after every section so their ink and rules lie on top of the wells and boxes.
    drawLabels (g);
    drawLogo (g);
}

void BackgroundDrawer::drawPadTray (ArtCanvas& canvas) const
{
    auto& g = canvas.graphics();
    const auto& colours = design.palette;
    const auto firstCell = Layout::padCell (0).toFloat();
    const auto lastCell = Layout::padCell (Layout::padCellCount - 1).toFloat();
    // The union of the first and last cell, grown by 12 pixels on each side, gives the tray.
    const auto tray = firstCell.getUnion (lastCell).expanded (12.0f);

    g.setColour (colours.baseShade);
    g.fillRoundedRectangle (tray, design.radii.tray);
    g.setColour (colours.engraveDark);
    // Insetting by half a pixel centres the 1-pixel hairline on the tray's outermost pixels
    // instead of splitting it across the edge.
    g.drawRoundedRectangle (tray.reduced (0.5f), design.radii.tray, design.strokes.hairline);

    for (int index = 0; index < Layout::padCellCount; ++index)
    {
        const auto cell = Layout::padCell (index).toFloat();
        // The shadow is laid first and offset 1 pixel down, so the tile hides all but a soft rim,
        // heaviest below.
        canvas.drawShadow (roundedRect (cell, design.radii.tile), juce::Colours::black.withAlpha (colours.softShadowAlpha),
                           2.0f, { 0.0f, 1.0f });
        g.setColour (colours.tile);
        g.fillRoundedRectangle (cell, design.radii.tile);
    }
}

void BackgroundDrawer::drawDivider (juce::Graphics& g) const
{
    // An engraved line between the tone column and the space section.
    const auto x = std::floor ((Layout::midKnob.toFloat().getRight() + Layout::scope.toFloat().getX()) * 0.5f);
    const auto top = Layout::padCell (0).toFloat().getY();
    const auto bottom = Layout::padCell (Layout::padCellCount - 1).toFloat().getBottom();

    g.setColour (design.palette.engraveDark);
    g.fillRect (juce::Rectangle<float> (x, top, 1.0f, bottom - top));
    g.setColour (design.palette.engraveLight);
    g.fillRect (juce::Rectangle<float> (x + 1.0f, top, 1.0f, bottom - top));
}

void BackgroundDrawer::drawToneSection (ArtCanvas& canvas) const
{
    knobs.drawWell (canvas, Layout::trebleKnob.toFloat());
    knobs.drawWell (canvas, Layout::midKnob.toFloat());
    knobs.drawWell (canvas, Layout::bassKnob.toFloat());
}

void BackgroundDrawer::drawSpaceSection (ArtCanvas& canvas) const
{
    drawPickerBox (canvas, Layout::roomPicker.toFloat());
    drawPickerBox (canvas, Layout::presetPicker.toFloat());
    drawScopeScreen (canvas, Layout::scope.toFloat());
    knobs.drawWell (canvas, Layout::spaceDecayKnob.toFloat());
    knobs.drawWell (canvas, Layout::spaceLevelKnob.toFloat());
}

void BackgroundDrawer::drawMasterSection (ArtCanvas& canvas) const
{
    auto& g = canvas.graphics();
    drawFaderTrack (g, Layout::compressionFader.toFloat());
    drawFaderTrack (g, Layout::volumeFader.toFloat());
    drawMeterWell (canvas, Layout::meterLeft.toFloat().getUnion (Layout::meterRight.toFloat()));
}

void BackgroundDrawer::drawLabels (juce::Graphics& g) const
{
    const PanelLabels labels (design);
    for (const auto& label : labels.all())
    {
        for (const auto& line : label.ruleLines())
            drawEngravedLine (g, line);

        g.setColour (design.palette.label);
        g.fillPath (label.ink);
    }
}

void BackgroundDrawer::drawEngravedLine (juce::Graphics& g, juce::Rectangle<float> line) const
{
    // The top half is dark and the bottom half light, so the line reads as a cut.
    const auto half = line.withHeight (line.getHeight() * 0.5f);
    g.setColour (design.palette.engraveDark);
    g.fillRect (half);
    g.setColour (design.palette.engraveLight);
    g.fillRect (half.translated (0.0f, half.getHeight()));
}

void BackgroundDrawer::drawLogo (juce::Graphics& g) const
{
    const auto version = Layout::versionLabel.toFloat();
    g.setColour (design.palette.ink);
    g.setFont (design.logoFont());
    // The 120 x 34 box ends at the version label's right edge and is bottom-right justified, so
    // the word mark lines up with the label's right and rests on y 46.
    g.drawText ("plim", juce::Rectangle<float> (version.getRight() - 120.0f, 12.0f, 120.0f, 34.0f),
                juce::Justification::bottomRight, false);
}

void BackgroundDrawer::drawPickerBox (ArtCanvas& canvas, juce::Rectangle<float> area) const
{
    auto& g = canvas.graphics();
    const auto corner = design.radii.box;
    canvas.drawShadow (roundedRect (area, corner), juce::Colours::black.withAlpha (design.palette.softShadowAlpha),
                       1.5f, { 0.0f, 1.0f });
    g.setColour (design.palette.face);
    g.fillRoundedRectangle (area, corner);
    g.setColour (design.palette.engraveDark);
    g.drawRoundedRectangle (area.reduced (0.5f), corner, design.strokes.hairline);
}

void BackgroundDrawer::drawScopeScreen (ArtCanvas& canvas, juce::Rectangle<float> area) const
{
    auto& g = canvas.graphics();
    const auto& colours = design.palette;
    const auto corner = design.radii.box;

    g.setColour (colours.engraveLight);
    // A light copy one pixel larger and half a pixel lower shows as a bright lip, mostly under the
    // screen's bottom edge.
    g.fillRoundedRectangle (area.expanded (1.0f).translated (0.0f, 0.5f), corner + 1.0f);
    g.setColour (colours.screen);
    g.fillRoundedRectangle (area, corner);

    // A faint cross through the centre, where a silent output rests.
    const auto centre = area.getCentre();
    g.setColour (colours.screenLine);
    // The horizontal line is inset 6 pixels at each end and the vertical one 5, both floored onto
    // whole pixels.
    g.fillRect (juce::Rectangle<float> (area.getX() + 6.0f, std::floor (centre.y), area.getWidth() - 12.0f, 1.0f));
    g.fillRect (juce::Rectangle<float> (std::floor (centre.x), area.getY() + 5.0f, 1.0f, area.getHeight() - 10.0f));

    // The screen sits under the panel's edge: a shadow falls in from the top.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.35f), 0.0f, area.getY(),
                                             juce::Colours::transparentBlack, 0.0f, area.getY() + 5.0f, false));
    // The gradient runs from 35% black at the top to nothing 5 pixels down, and filling the
    // rounded screen with it keeps the shade inside the screen's corners.
    g.fillRoundedRectangle (area, corner);
}

void BackgroundDrawer::drawFaderTrack (juce::Graphics& g, juce::Rectangle<float> fader) const
{
    const auto& colours = design.palette;
    const auto halfHandle = (float) ControlPartsDrawer::faderHandleLength * 0.5f;
    // The handle's centre travels from half its length below the fader's top to half its length
    // above its bottom; a fader at y 129 and 181 tall with a 13-pixel handle gives 135.5 to 303.5.
    const auto top = fader.getY() + halfHandle;
    const auto bottom = fader.getBottom() - halfHandle;
    const auto centreX = fader.getCentreX();

    // Marks every tenth of the travel, at the handle's centre line. They stand on the name's
    // side only, so that each fader reads as one unit of name, scale and slot, repeated.
    const int steps = 10;
    g.setColour (colours.scale);
    for (int step = 0; step <= steps; ++step)
    {
        // Each mark is floored onto a pixel row: step 1 of that range gives 135.5 + 16.8 = 152.3,
        // row 152.
        const auto y = std::floor (top + (bottom - top) * (float) step / (float) steps);
        // The two ends and the middle are long 8-pixel marks, the other eight are 5 pixels; each
        // ends 6 pixels left of the centre line.
        const bool major = step == 0 || step == steps / 2 || step == steps;
        const auto length = major ? 8.0f : 5.0f;
        g.fillRect (juce::Rectangle<float> (centreX - 6.0f - length, y, length, 1.0f));
    }

    // The 4-pixel slot reaches 2 pixels past the travel at each end, and a light copy 1 pixel
    // lower gives it a bottom highlight.
    const auto slot = juce::Rectangle<float> (centreX - 2.0f, top - 2.0f, 4.0f, bottom - top + 4.0f);
    g.setColour (colours.engraveLight);
    g.fillRoundedRectangle (slot.translated (0.0f, 1.0f), 2.0f);
    g.setColour (colours.slot);
    g.fillRoundedRectangle (slot, 2.0f);
}

void BackgroundDrawer::drawMeterWell (ArtCanvas& canvas, juce::Rectangle<float> meters) const
{
    auto& g = canvas.graphics();
    // One well holds both meters: their union grown by 2 pixels, with a light lip 1 pixel wider
    // and half a pixel lower.
    const auto well = meters.expanded (2.0f);
    g.setColour (design.palette.engraveLight);
    g.fillRoundedRectangle (well.expanded (1.0f).translated (0.0f, 0.5f), 3.0f);
    g.setColour (design.palette.screen);
    g.fillRoundedRectangle (well, 2.5f);
}
