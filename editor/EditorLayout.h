#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where each widget of the editor window sits, relative to the origin of the 1000 x 335 box.
// The window places its widgets from this table and the artwork generator draws the background
// around the same rectangles, so the two cannot drift apart. Needs nothing but juce_graphics,
// so that the generator can include it without the plug-in.
struct EditorLayout
{
    static constexpr int width = 1000;
    static constexpr int height = 335;

    struct Box
    {
        int x;
        int y;
        int w;
        int h;

        juce::Rectangle<float> toFloat() const { return { (float) x, (float) y, (float) w, (float) h }; }
    };

    static constexpr Box versionLabel { 901, 48, 39, 17 };
    static constexpr Box trebleKnob { 584, 61, 66, 66 };
    static constexpr Box midKnob { 585, 147, 66, 66 };
    static constexpr Box bassKnob { 586, 233, 66, 66 };
    static constexpr Box spaceDecayKnob { 693, 233, 66, 66 };
    static constexpr Box spaceLevelKnob { 769, 233, 66, 66 };
    static constexpr Box roomPicker { 700, 59, 130, 38 };
    static constexpr Box presetPicker { 700, 109, 130, 38 };
    static constexpr Box compressionFader { 866, 129, 36, 181 };
    static constexpr Box volumeFader { 917, 129, 36, 181 };
    static constexpr Box meterLeft { 966, 135, 5, 172 };
    static constexpr Box meterRight { 971, 135, 5, 172 };
    static constexpr Box scope { 692, 165, 146, 55 };

    // The pads' grid, filled row by row.
    static constexpr int padColumns = 4;
    static constexpr int padRows = 3;
    static constexpr int padCellCount = padColumns * padRows;

    static constexpr Box padCell (int cell)
    {
        return { 28 + 124 * (cell % padColumns), 28 + 94 * (cell / padColumns), 120, 90 };
    }

    static constexpr int widgetCount = 13 + padCellCount;

    // Every widget's box: the named ones above, then the pad cells in grid order.
    static constexpr std::array<Box, widgetCount> allWidgets()
    {
        std::array<Box, widgetCount> boxes { versionLabel,   trebleKnob,     midKnob,          bassKnob,    spaceDecayKnob,
                                             spaceLevelKnob, roomPicker,     presetPicker,     compressionFader,
                                             volumeFader,    meterLeft,      meterRight,       scope };
        for (int cell = 0; cell < padCellCount; ++cell)
            boxes[(size_t) (widgetCount - padCellCount + cell)] = padCell (cell);
        return boxes;
    }
};
