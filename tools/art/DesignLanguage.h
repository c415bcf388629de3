#pragma once

#include <juce_graphics/juce_graphics.h>

// The one place that fixes the editor's look: a calm, light, warm palette, the stroke widths
// and corner radii every image shares, and the label type. All sizes are in base-resolution
// pixels; the canvas scales them for the double-resolution images.
class DesignLanguage
{
public:
    // Loads the label typeface; isValid() tells whether the font file could be read.
    explicit DesignLanguage (const juce::File& labelFontFile);

    bool isValid() const;

    // Small capitals for the printed control labels.
    juce::Font labelFont() const;
    // The meter's channel letters.
    juce::Font channelFont() const;
    // The word mark.
    juce::Font logoFont() const;

    struct Palette
    {
        // Surfaces, from the window's base to the lightest face.
        juce::Colour base { 0xffe7e2dc };
        juce::Colour baseShade { 0xffdcd6cf };
        juce::Colour card = juce::Colour::fromFloatRGBA (0.94f, 0.92f, 0.90f, 1.0f);
        juce::Colour tile { 0xfff5f2ee };
        juce::Colour face { 0xfffbfaf8 };
        juce::Colour engraveDark { 0xffcfc8c0 };
        juce::Colour engraveLight { 0xfff6f3f0 };

        // Ink: text and line work.
        juce::Colour ink { 0xff4a4a4a };
        juce::Colour label { 0xff746e68 };
        juce::Colour scale { 0xffa9a198 };
        juce::Colour iconInk { 0xff57524d };
        juce::Colour iconAccent { 0xffe4d2bd };
        juce::Colour iconAccentDeep { 0xffcdb497 };

        // The dark family: screen, meter well, space knobs, fader slot.
        juce::Colour screen { 0xff2f3134 };
        juce::Colour screenLine { 0xff3e4145 };
        juce::Colour darkCap { 0xff3d3f43 };
        juce::Colour darkCapRim { 0xff2b2d30 };
        juce::Colour darkCapRing { 0xff4a4d52 };
        juce::Colour slot { 0xff56514c };

        // The light knob and fader caps.
        juce::Colour lightCapRim { 0xffcfc7be };
        juce::Colour lightCapRing { 0xffefebe6 };
        juce::Colour handleTop { 0xfffcfbf9 };
        juce::Colour handleBottom { 0xffe4ded7 };
        juce::Colour handleEdge { 0xff9f978e };

        // Meter lamps.
        juce::Colour ledGreen { 0xff7fd957 };
        juce::Colour ledYellow { 0xfff4cd4a };
        juce::Colour ledRed { 0xfff25c4b };
        juce::Colour ledOff { 0xff55524e };

        // Shadows are black at these strengths.
        float softShadowAlpha = 0.16f;
        float wellShadowAlpha = 0.22f;
        float cardShadowAlpha = 0.3f;
    };

    struct Strokes
    {
        float hairline = 1.0f;
        float scale = 1.5f;
        float icon = 2.0f;
        float pointer = 2.5f;
    };

    struct Radii
    {
        float tile = 4.0f;
        float box = 4.0f;
        float tray = 10.0f;
        float handle = 2.5f;
        float knobCap = 24.0f;
        float knobScale = 29.5f;
    };

    Palette palette;
    Strokes strokes;
    Radii radii;

private:
    juce::Typeface::Ptr typeface;
};
