#pragma once

#include "IconPen.h"

// Pictograms of the pads that are a gesture or a struck instrument, each inside the middle
// 80 x 50 band of an 80 x 80 icon.
class ActionIcons
{
public:
    static void drawStickOnEdge (const IconPen& pen);
    static void drawFingerSnap (const IconPen& pen);
    static void drawHandClap (const IconPen& pen);
    static void drawPaperScratch (const IconPen& pen);
    static void drawToyDrum (const IconPen& pen);
    static void drawFloorStomp (const IconPen& pen);

private:
    static void drawHand (const IconPen& pen, const juce::AffineTransform& placement, bool thumbOnLeft);
};
