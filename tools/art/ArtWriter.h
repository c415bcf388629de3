#pragma once

#include "ArtCanvas.h"

#include <functional>

// Writes each image as a pair of PNG files into one folder: name.png at base resolution and
// name@2x.png at double resolution, both drawn by the same painter.
class ArtWriter
{
public:
    using Painter = std::function<void (ArtCanvas&)>;

    explicit ArtWriter (const juce::File& outputFolder);

    // Opaque images (the window background) are stored without an alpha channel.
    enum class Alpha
    {
        keep,
        drop
    };

    void write (const juce::String& name, int width, int height, const Painter& painter, Alpha alpha = Alpha::keep);

    // False once any file could not be written.
    bool succeeded() const;

private:
    bool writeFile (const juce::String& fileName, const juce::Image& image);

    juce::File folder;
    bool allWritten = true;
};
