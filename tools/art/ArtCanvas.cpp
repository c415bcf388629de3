/*
 * Wraps one transparent image and a Graphics context whose transform multiplies every coordinate
 * by the scale, so drawers work in logical pixels. drawShadow paints through its own unscaled
 * context, and finish destroys the main context, so finish must be the last call.
 */
#include "ArtCanvas.h"

ArtCanvas::ArtCanvas (int logicalWidth, int logicalHeight, int scaleFactor)
    : image (juce::Image::ARGB, logicalWidth * scaleFactor, logicalHeight * scaleFactor, true,
             juce::SoftwareImageType()),
      scale (scaleFactor),
      context (std::make_unique<juce::Graphics> (image))
{
    // With scale 2, a rectangle at (3, 4, 10, 5) lands on pixels (6, 8, 20, 10).
    context->addTransform (juce::AffineTransform::scale ((float) scale));
}

juce::Graphics& ArtCanvas::graphics()
{
    return *context;
}

void ArtCanvas::drawShadow (const juce::Path& shape, juce::Colour colour, float radius, juce::Point<float> offset)
{
    const auto pixelScale = (float) scale;
    juce::Path pixelShape (shape);
    // Translating before scaling keeps the offset logical: an offset of 1 becomes 2 pixels at
    // scale 2.
    pixelShape.applyTransform (juce::AffineTransform::translation (offset).scaled (pixelScale));
    // The pixel radius never drops below 1; a radius of 2 becomes 2 pixels at scale 1 and 4 at
    // scale 2.
    const juce::DropShadow shadow (colour, juce::jmax (1, juce::roundToInt (radius * pixelScale)), {});

    juce::Graphics pixelContext (image);
    shadow.drawForPath (pixelContext, pixelShape);
}

juce::Image ArtCanvas::finish()
{
    context.reset();
    return image;
}

int ArtCanvas::getScale() const
{
    return scale;
}
