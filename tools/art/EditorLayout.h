/*
 * Fixes the editor's size and each widget's rectangle as constants and inline functions, holding
 * no state. Pads form a 4 x 3 grid of 120 x 90 cells.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the editor window places its widgets inside the 1000 x 335 box. The background is
// drawn around exactly these rectangles, so they must match the window's own layout.
struct EditorLayout
{
    static constexpr int width = 1000;
    static constexpr int height = 335;

    static constexpr int padColumns = 4;
    static constexpr int padRows = 3;

    static juce::Rectangle<float> padCell (int column, int row)
    {
        // Cells step 124 across and 94 down from (28, 28), leaving 4-pixel gaps; column 3, row 2
        // starts at (400, 216) and ends at (520, 306).
        return { 28.0f + 124.0f * (float) column, 28.0f + 94.0f * (float) row, 120.0f, 90.0f };
    }

    static juce::Rectangle<float> trebleKnob() { return { 584.0f, 61.0f, 66.0f, 66.0f }; }
    static juce::Rectangle<float> midKnob() { return { 585.0f, 147.0f, 66.0f, 66.0f }; }
    static juce::Rectangle<float> bassKnob() { return { 586.0f, 233.0f, 66.0f, 66.0f }; }
    static juce::Rectangle<float> decayKnob() { return { 693.0f, 233.0f, 66.0f, 66.0f }; }
    static juce::Rectangle<float> levelKnob() { return { 769.0f, 233.0f, 66.0f, 66.0f }; }

    static juce::Rectangle<float> roomPicker() { return { 700.0f, 59.0f, 130.0f, 38.0f }; }
    static juce::Rectangle<float> presetPicker() { return { 700.0f, 109.0f, 130.0f, 38.0f }; }
    static juce::Rectangle<float> scope() { return { 692.0f, 165.0f, 146.0f, 55.0f }; }

    static juce::Rectangle<float> compressionFader() { return { 866.0f, 129.0f, 36.0f, 181.0f }; }
    static juce::Rectangle<float> volumeFader() { return { 917.0f, 129.0f, 36.0f, 181.0f }; }
    // Equals ControlPartsDrawer::faderHandleLength, as the faders' width of 36 equals its handle
    // width.
    static constexpr float faderHandleLength = 13.0f;
    static juce::Rectangle<float> meters() { return { 966.0f, 135.0f, 10.0f, 172.0f }; }

    static juce::Rectangle<float> versionLabel() { return { 901.0f, 48.0f, 39.0f, 17.0f }; }
};
