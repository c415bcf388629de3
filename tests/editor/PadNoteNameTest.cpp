#include "Contrast.h"
#include "EditorWindowFixture.h"

#include "editor/EditorLayout.h"

namespace
{
// The window painted at double resolution, where even a thin stroke covers whole pixels.
juce::Image paintAtDoubleSize (juce::Component& window)
{
    juce::Image image (juce::Image::ARGB, window.getWidth() * 2, window.getHeight() * 2, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (2.0f));
    window.paintEntireComponent (g, true);
    return image;
}

juce::Colour darkestIn (const juce::Image& image, juce::Rectangle<int> area)
{
    auto darkest = juce::Colours::white;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getPerceivedBrightness() < darkest.getPerceivedBrightness())
                darkest = image.getPixelAt (x, y);
    return darkest;
}
} // namespace

using PadNoteName = EditorWindowFixture;

TEST_F (PadNoteName, ReadsClearlyOnItsTile)
{
    // The note name is the small text under the icon, in the band between the icon's bottom
    // and the tile's; the tile shows plain beside it.
    const auto image = paintAtDoubleSize (*editor);

    for (int cell = 0; cell < EditorLayout::padCellCount; ++cell)
    {
        const auto box = EditorLayout::padCell (cell);
        const juce::Rectangle<int> band ((box.x + 40) * 2, (box.y + 74) * 2, 40 * 2, 12 * 2);
        const auto tile = image.getPixelAt ((box.x + 8) * 2, (box.y + 80) * 2);

        EXPECT_GT (contrastRatio (darkestIn (image, band), tile), 4.5f) << "cell " << cell;
    }
}
