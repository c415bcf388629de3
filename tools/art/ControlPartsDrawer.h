#pragma once

#include "ArtCanvas.h"
#include "DesignLanguage.h"

// The small parts that widgets stretch into place: the fader cap, the meter lamps and the
// picker's arrow.
class ControlPartsDrawer
{
public:
    explicit ControlPartsDrawer (const DesignLanguage& design);

    // A 36 x 13 cap spanning the fader's full width.
    void drawFaderHandle (ArtCanvas& canvas) const;

    // A 3 x 3 lamp; lit lamps glow from the middle.
    void drawLed (ArtCanvas& canvas, juce::Colour colour, bool lit) const;

    // A black 9 x 6 triangle pointing down; the picker tints it through its drawing colour.
    void drawPickerArrow (ArtCanvas& canvas) const;

private:
    const DesignLanguage& design;
};
