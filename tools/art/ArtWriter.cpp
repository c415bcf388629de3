/*
 * Each write call runs the same painter on a fresh canvas twice, at scale 1 and 2, and saves each
 * result as a PNG in the folder. A failed file clears a flag that then stays false for the
 * writer's life, while later writes still go on.
 */
#include "ArtWriter.h"

ArtWriter::ArtWriter (const juce::File& outputFolder)
    : folder (outputFolder)
{
}

void ArtWriter::write (const juce::String& name, int width, int height, const Painter& painter, Alpha alpha)
{
    // The painter runs once per scale, so it must draw the same picture each time it is called.
    for (const int scale : { 1, 2 })
    {
        ArtCanvas canvas (width, height, scale);
        painter (canvas);
        auto image = canvas.finish();
        if (alpha == Alpha::drop)
            image = image.convertedToFormat (juce::Image::RGB);

        const auto fileName = name + (scale == 1 ? ".png" : "@2x.png");
        if (! writeFile (fileName, image))
            allWritten = false;
    }
}

bool ArtWriter::succeeded() const
{
    return allWritten;
}

bool ArtWriter::writeFile (const juce::String& fileName, const juce::Image& image)
{
    const auto file = folder.getChildFile (fileName);
    // FileOutputStream appends to an existing file, so an old image is removed first; a file that
    // cannot be removed counts as a failure.
    if (file.exists() && ! file.deleteFile())
        return false;

    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream (image, out) && out.getStatus().wasOk();
}
