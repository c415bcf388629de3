#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's two fonts, made once and shared by every open editor window. Each window
// acquires the holder in its constructor and releases it in its destructor; the holder lives
// while at least one window holds it. Message thread only.
//
// Users set the height on the shared entry right before each use (the entry keeps the height
// of its last user): mono() and text() do that and hand back the entry.
class SharedFonts
{
public:
    // Returns the holder, creating it from these fonts when no window holds one yet;
    // otherwise the fonts passed in are dropped.
    static SharedFonts* acquire (juce::Font mono, juce::Font text);
    static void release();
    // Null while no window holds the fonts.
    static SharedFonts* get();

    // A font of the typeface embedded under this resource name; the default font when the
    // resource is missing or does not load.
    static juce::Font fromEmbeddedTypeface (const char* resourceName);

    // The shared entry at this height, or the default font at it while no window holds the
    // fonts.
    static juce::Font mono (float height);
    static juce::Font text (float height);

    juce::Font monoFont;
    juce::Font textFont;

private:
    SharedFonts (juce::Font mono, juce::Font text);

    static juce::Font entryAtHeight (juce::Font SharedFonts::*entry, float height);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedFonts)
};
