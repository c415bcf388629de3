#pragma once

#include "ArtCanvas.h"
#include "DesignLanguage.h"

// The small parts that widgets stretch into place: the fader cap, the meter lamps and the
// picker's arrow.
class ControlPartsDrawer
{
public:
    // The fader cap spans the fader's full width; the track's ends lie half its length in.
    static constexpr int faderHandleWidth = 36;
    static constexpr int faderHandleLength = 13;

    explicit ControlPartsDrawer (const DesignLanguage& design);

    // A faderHandleWidth x faderHandleLength cap.
    void drawFaderHandle (ArtCanvas& canvas) const;

    // A 3 x 3 lamp; lit lamps glow from the middle.
    void drawLed (ArtCanvas& canvas, juce::Colour colour, bool lit) const;

    // A black 9 x 6 triangle pointing down; the picker tints it through its drawing colour.
    void drawPickerArrow (ArtCanvas& canvas) const;

private:
    const DesignLanguage& design;
};
