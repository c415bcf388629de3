#pragma once

#include "DesignLanguage.h"

#include <vector>

// The words printed on the panel: the controls' names, the section headings and the meter's
// channel letters, each placed from the editor's layout table. Every word is kept as the
// outline of its ink, so the background can draw it and a check can keep it clear of the
// widgets that the window lays over the background.
class PanelLabels
{
public:
    struct Label
    {
        juce::String text;
        // The glyph outlines, in the box's coordinates.
        juce::Path ink;
        // A heading is ruled out to both sides along this span; empty for other labels.
        juce::Range<float> rule;

        // The ink and, for a heading, its rules.
        juce::Rectangle<float> area() const;
        // The two lines of a heading's rule, left and right of its text.
        std::vector<juce::Rectangle<float>> ruleLines() const;
    };

    explicit PanelLabels (const DesignLanguage& design);

    const std::vector<Label>& all() const noexcept;

private:
    enum class Anchor
    {
        bottomCentre,
        bottomRight,
        topCentre
    };

    void addKnobName (const juce::String& text, juce::Rectangle<float> knob);
    void addHeading (const juce::String& text, juce::Point<float> bottomCentre, juce::Range<float> rule);
    void addFaderName (const juce::String& text, juce::Rectangle<float> fader);
    void addChannelLetter (const juce::String& text, juce::Rectangle<float> meter, bool onLeft);

    juce::Path placedInk (const juce::String& text, const juce::Font& font, const juce::AffineTransform& turn,
                          juce::Point<float> anchorPoint, Anchor anchor) const;

    const DesignLanguage& design;
    std::vector<Label> labels;
};
