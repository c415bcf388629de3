/*
 * Loads the label typeface from a font file once and builds each font from it with its own height
 * and letter spacing.
 */
#include "DesignLanguage.h"

DesignLanguage::DesignLanguage (const juce::File& labelFontFile)
{
    juce::MemoryBlock fontData;
    // The typeface stays null when the file cannot be read or is empty, which isValid reports.
    if (labelFontFile.loadFileAsData (fontData) && fontData.getSize() > 0)
        typeface = juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize());
}

bool DesignLanguage::isValid() const
{
    return typeface != nullptr;
}

juce::Font DesignLanguage::labelFont() const
{
    return juce::Font (typeface).withHeight (11.5f).withExtraKerningFactor (0.09f);
}

juce::Font DesignLanguage::channelFont() const
{
    return juce::Font (typeface).withHeight (10.0f);
}

juce::Font DesignLanguage::logoFont() const
{
    return juce::Font (typeface).withHeight (34.0f).withExtraKerningFactor (-0.01f);
}
