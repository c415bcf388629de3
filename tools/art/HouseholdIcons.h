#pragma once

#include "IconPen.h"

// Pictograms of the household objects the pads were recorded from, each inside the middle
// 80 x 50 band of an 80 x 80 icon.
class HouseholdIcons
{
public:
    static void drawSofa (const IconPen& pen);
    static void drawSnusTin (const IconPen& pen);
    static void drawPot (const IconPen& pen);
    static void drawSilverware (const IconPen& pen);
    static void drawCarKeys (const IconPen& pen);
    static void drawBigBox (const IconPen& pen);
};
