#pragma once

#include "ArtCanvas.h"
#include "DesignLanguage.h"
#include "KnobDrawer.h"

// The window background: everything of the 1000 x 335 editor that its widgets do not draw
// themselves, laid out around the widgets' rectangles.
class BackgroundDrawer
{
public:
    explicit BackgroundDrawer (const DesignLanguage& design);

    void draw (ArtCanvas& canvas) const;

private:
    void drawPadTray (ArtCanvas& canvas) const;
    void drawDivider (juce::Graphics& g) const;
    void drawToneSection (ArtCanvas& canvas) const;
    void drawSpaceSection (ArtCanvas& canvas) const;
    void drawMasterSection (ArtCanvas& canvas) const;
    void drawLogo (juce::Graphics& g) const;

    void drawPickerBox (ArtCanvas& canvas, juce::Rectangle<float> area) const;
    void drawScopeScreen (ArtCanvas& canvas, juce::Rectangle<float> area) const;
    void drawFaderTrack (juce::Graphics& g, juce::Rectangle<float> fader) const;
    void drawMeterWell (ArtCanvas& canvas, juce::Rectangle<float> meters) const;
    void drawLabels (juce::Graphics& g) const;
    void drawEngravedLine (juce::Graphics& g, juce::Rectangle<float> line) const;

    const DesignLanguage& design;
    KnobDrawer knobs;
};
