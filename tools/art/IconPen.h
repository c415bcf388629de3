#pragma once

#include "DesignLanguage.h"

// The pad icons' drawing style: light-filled shapes with one even ink outline, so that the
// twelve pictograms read as one family.
class IconPen
{
public:
    IconPen (juce::Graphics& g, const DesignLanguage& design);

    // Fills the shape, then outlines it.
    void shape (const juce::Path& path, juce::Colour fill) const;
    // Outline strokes only.
    void line (const juce::Path& path) const;
    // Thinner strokes for inner detail.
    void detail (const juce::Path& path) const;

    juce::Colour accent() const;
    juce::Colour deepAccent() const;
    juce::Colour paper() const;

private:
    juce::Graphics& g;
    const DesignLanguage& design;
};
