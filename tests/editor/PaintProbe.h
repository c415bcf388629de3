#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Paints a component into an ARGB image on a transparent ground, for pixel checks.
inline juce::Image paintToImage (juce::Component& component, bool applyAlpha = false)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, ! applyAlpha);
    return image;
}

// Counts the pixels whose alpha is above zero.
inline int countOpaquePixels (const juce::Image& image)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                ++count;

    return count;
}

// True when both images have the same size and every pixel the same colour.
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// Writes the image as <name>.png into the folder named by PLIM_WIDGET_PICTURES, for looking
// at; without that variable nothing is written.
inline void savePng (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("PLIM_WIDGET_PICTURES", {});
    if (folder.isEmpty())
        return;

    juce::File file = juce::File (folder).getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream stream (file);

    if (stream.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, stream);
}
