#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Returns the embedded bitmap with this base name, preferring its double-resolution variant
// (base name + "2x_png") over the single one (base name + "_png"); a null image when neither
// exists or the bytes do not decode.
juce::Image loadImageResource (const char* baseName);
