/*
 * Draws an image scaled to an area's width and optionally turned. When neither scaling nor a turn
 * is needed, it does a plain copy at the area's integer position.
 */
#include "editor/drawRotatedImage.h"

void drawRotatedImage (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area,
                       float opacity, float angle)
{
    if (! image.isValid() || area.getWidth() <= 0.0f)
        return;

    g.setOpacity (opacity);

    const auto imageWidth = static_cast<float> (image.getWidth());

    if (imageWidth / area.getWidth() == 1.0f && angle == 0.0f)
    {
        g.drawImageAt (image, static_cast<int> (area.getX()), static_cast<int> (area.getY()));
        return;
    }

    const auto scale = area.getWidth() / imageWidth;
    // The turn is made about the image's own centre first, then the scale, then the move to the
    // area's corner.
    const auto transform = juce::AffineTransform::rotation (angle, imageWidth * 0.5f, static_cast<float> (image.getHeight()) * 0.5f)
                               .scaled (scale)
                               .translated (area.getX(), area.getY());
    g.drawImageTransformed (image, transform);
}
