/*
 * Paints knobs, faders and rotated images into images and reads the pixels to check angle,
 * position, scaling and repaint counts. The knob tests use a synthetic pointer image whose red
 * marker's centroid reveals the drawn rotation. The fader tests check the handle's bounds and that
 * no ink falls outside the handle's rows. `RepaintCounter` counts repaint requests for the
 * change-only and always-repaint rules.
 */
#include "PaintProbe.h"
#include "RepaintCounter.h"

#include "editor/QVImageKnob.h"
#include "editor/QVSlider.h"
#include "editor/drawRotatedImage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A transparent square image with an opaque red marker just below its top-centre, so the
// direction the knob points to can be read from the painted pixels.
juce::Image pointerImage (int size)
{
    // The last argument clears the image, so everything except the marker is fully transparent.
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::red);
    // For a 132-pixel image the marker is 16 pixels square, starting at row 2.
    const auto marker = size / 8;
    g.fillRect (size / 2 - marker / 2, 2, marker, marker);
    return image;
}

// The centre of the marker's painted pixels, relative to the image centre.
juce::Point<float> markerOffset (const juce::Image& painted)
{
    juce::Point<float> sum;
    int count = 0;

    // Counts only pixels above half alpha, so faint edges from resampling do not drag the
    // centroid.
    for (int y = 0; y < painted.getHeight(); ++y)
        for (int x = 0; x < painted.getWidth(); ++x)
            if (painted.getPixelAt (x, y).getAlpha() > 128)
            {
                // Adds 0.5 so each pixel counts at its centre, matching the centre subtracted
                // below.
                sum += { static_cast<float> (x) + 0.5f, static_cast<float> (y) + 0.5f };
                ++count;
            }

    // With no marker pixels, returns the origin instead of dividing by zero.
    if (count == 0)
        return {};

    return sum / static_cast<float> (count) - juce::Point<float> (painted.getWidth() * 0.5f, painted.getHeight() * 0.5f);
}

int opaquePixelsInRows (const juce::Image& image, int firstRow, int endRow)
{
    // `endRow` is exclusive, so the clipped area is `endRow - firstRow` rows tall.
    return countOpaquePixels (image.getClippedImage ({ 0, firstRow, image.getWidth(), endRow - firstRow }));
}
} // namespace

TEST (KnobPaint, PointsAlongTheRotationForTheValue)
{
    struct Case
    {
        float value;
        float degrees;
    };

    QVImageKnob knob;
    knob.setSize (66, 66);
    knob.knobImage = pointerImage (132);

    // The cases span -135° at 0 to +135° at 1, linear in between. For example, 0.25 gives -67.5°.
    for (const auto& c : { Case { 0.0f, -135.0f }, Case { 0.5f, 0.0f }, Case { 1.0f, 135.0f }, Case { 0.25f, -67.5f } })
    {
        SCOPED_TRACE (c.value);
        knob.setValue (c.value);
        EXPECT_NEAR (QVImageKnob::angleForValue (c.value), juce::degreesToRadians (c.degrees), 1.0e-6f);

        // Clockwise on screen, measured from straight up.
        const auto offset = markerOffset (paintToImage (knob));
        // Screen y grows downward, so `atan2(x, -y)` is 0° for a marker straight up and grows
        // clockwise.
        const auto measured = juce::radiansToDegrees (std::atan2 (offset.x, -offset.y));
        EXPECT_NEAR (measured, c.degrees, 2.0f);
        // The marker's centre sits 56 pixels above the centre of the 132-pixel image. Drawn at the
        // knob's 66 pixels that is 28, within 1.5 of the expected 28.94.
        EXPECT_NEAR (offset.getDistanceFromOrigin(), 33.0f - 2.0f - 66.0f / 32.0f, 1.5f);
    }
}

TEST (KnobPaint, MiddleValueWithImageOfKnobWidthIsDrawnAsItIs)
{
    QVImageKnob knob;
    knob.setSize (66, 66);
    knob.knobImage = pointerImage (66);
    knob.setValue (0.5f);
    // At 0.5 the angle is zero and the image already matches the knob's size. The painted knob
    // must therefore equal the source pixel for pixel.
    EXPECT_TRUE (samePixels (paintToImage (knob), knob.knobImage));

    knob.setValue (0.51f);
    // Shows that 0.01 away from the middle already rotates the drawing.
    EXPECT_FALSE (samePixels (paintToImage (knob), knob.knobImage));
}

TEST (KnobPaint, EmbeddedImageFillsTheKnobAndMissingImageDrawsNothing)
{
    QVImageKnob knob;
    knob.setSize (66, 66);
    knob.setup (2, "knob_tone_bass", nullptr);
    EXPECT_EQ (knob.getParameterIndex(), 2);
    // `setup` loads the double variant of the named image. At 132 pixels it is twice the knob's
    // width, yet it still covers the knob centre.
    ASSERT_EQ (knob.knobImage.getWidth(), 132);
    const auto painted = paintToImage (knob);
    EXPECT_EQ (painted.getPixelAt (33, 33).getAlpha(), 255);
    EXPECT_GT (countOpaquePixels (painted), 1500);

    knob.setup (2, "no_such_knob", nullptr);
    // An unknown name leaves a null image, and painting then draws nothing.
    EXPECT_FALSE (knob.knobImage.isValid());
    EXPECT_EQ (countOpaquePixels (paintToImage (knob)), 0);
}

TEST (KnobPaint, SetValueRepaintsOnlyOnAChange)
{
    QVImageKnob knob;
    knob.setSize (66, 66);
    auto& counter = RepaintCounter::attachTo (knob);

    // The knob starts at 0, so these three calls change nothing and must not repaint.
    knob.setValue (0.0f);
    knob.setCurrentValue (0, 0.0f);
    knob.setValue (0.0f, true);
    EXPECT_EQ (counter.repaints, 0);

    knob.setValue (0.3f);
    knob.setCurrentValue (0, 0.4f);
    // A NaN value also counts as a change and triggers a repaint.
    knob.setValue (std::nanf (""));
    EXPECT_EQ (counter.repaints, 3);

    // With `false` the value is stored but no repaint is requested.
    knob.setValue (0.6f, false);
    EXPECT_EQ (counter.repaints, 3);
    EXPECT_EQ (knob.getValue(), 0.6f);
}

TEST (RotatedImage, NullImageOrEmptyAreaDrawsNothing)
{
    juce::Image canvas (juce::Image::ARGB, 40, 40, true);
    juce::Graphics g (canvas);
    // A null image, and an area of zero width, each draw nothing.
    drawRotatedImage (g, {}, { 0.0f, 0.0f, 40.0f, 40.0f }, 1.0f, 0.3f);
    drawRotatedImage (g, pointerImage (40), { 10.0f, 10.0f, 0.0f, 20.0f }, 1.0f, 0.3f);
    EXPECT_EQ (countOpaquePixels (canvas), 0);
}

TEST (RotatedImage, ScalesByWidthAloneFromTheAreaCorner)
{
    juce::Image source (juce::Image::ARGB, 20, 10, true);
    source.clear (source.getBounds(), juce::Colours::blue);
    juce::Image canvas (juce::Image::ARGB, 60, 60, true);
    juce::Graphics g (canvas);

    // Only the area's width sets the scale, here 40/20 = 2, so the 20×10 source covers 40×20 from
    // (5,7). The area's height of 5 is ignored, and the image reaches row 26.
    drawRotatedImage (g, source, { 5.0f, 7.0f, 40.0f, 5.0f }, 1.0f, 0.0f);

    // These points lie inside the drawn 5..45 × 7..27 area.
    EXPECT_EQ (canvas.getPixelAt (6, 8).getAlpha(), 255);
    EXPECT_EQ (canvas.getPixelAt (44, 26).getAlpha(), 255);
    // These points lie just past its right and bottom edges.
    EXPECT_EQ (canvas.getPixelAt (46, 8).getAlpha(), 0);
    EXPECT_EQ (canvas.getPixelAt (20, 28).getAlpha(), 0);
}

TEST (FaderPaint, NewFaderShowsTheMiddle)
{
    QVSlider fader;
    EXPECT_EQ (fader.getValue(), 0.5f);
    EXPECT_FALSE (fader.horizontal);
    EXPECT_EQ (fader.handleLength, 13.0f);
    EXPECT_EQ (fader.handleThickness, 36.0f);
    EXPECT_TRUE (fader.handleImage.isValid());
}

TEST (FaderPaint, HandleTravelsTheWholeHeight)
{
    struct Case
    {
        float value;
        float expectedTop;
    };

    QVSlider fader;
    fader.setSize (36, 181);

    // The handle travels 181 - 13 = 168 pixels, with value 1 at the top. Its top is (1 - value) ×
    // 168, so 0.5 gives 84.
    for (const auto& c : { Case { 1.0f, 0.0f }, Case { 0.5f, 84.0f }, Case { 0.0f, 168.0f } })
    {
        SCOPED_TRACE (c.value);
        fader.setValue (c.value);
        EXPECT_EQ (fader.getHandleBounds(), juce::Rectangle<float> (0.0f, c.expectedTop, 36.0f, 13.0f));

        const auto painted = paintToImage (fader);
        const auto top = static_cast<int> (c.expectedTop);
        // Ink must fall only within the handle's 13 rows.
        EXPECT_GT (opaquePixelsInRows (painted, top, top + 13), 0);
        EXPECT_EQ (opaquePixelsInRows (painted, 0, top), 0);
        EXPECT_EQ (opaquePixelsInRows (painted, top + 13, 181), 0);
    }
}

TEST (FaderPaint, MissingHandleImageDrawsNothing)
{
    QVSlider fader;
    fader.setSize (36, 181);
    fader.handleImage = {};
    EXPECT_EQ (countOpaquePixels (paintToImage (fader)), 0);
}

TEST (FaderPaint, SetValueAlwaysRepaints)
{
    QVSlider fader;
    fader.setSize (36, 181);
    auto& counter = RepaintCounter::attachTo (fader);
    // 0.5 is already the fader's value, yet both calls repaint, unlike the knob.
    fader.setValue (0.5f);
    fader.setCurrentValue (0, 0.5f);
    EXPECT_EQ (counter.repaints, 2);
}

TEST (SliderPaint, HorizontalLineAndHandle)
{
    struct Case
    {
        int width;
        float value;
        bool expectLine;
        float handleLeft;
    };

    // The travel is width minus the 8-pixel handle. At 200 wide, value 1 puts the handle at 192.
    // At 7 wide the travel is -1, so 0.5 gives -0.5. The handle sits at y = 2, centred in the
    // 30-pixel height.
    for (const auto& c : { Case { 200, 0.0f, true, 0.0f }, Case { 200, 1.0f, true, 192.0f }, Case { 7, 0.5f, false, -0.5f } })
    {
        SCOPED_TRACE (c.width);
        QVSlider slider;
        slider.horizontal = true;
        slider.handleThickness = 26.0f;
        slider.handleLength = 8.0f;
        slider.setSize (c.width, 30);
        slider.setValue (c.value);

        EXPECT_EQ (slider.getHandleBounds(), juce::Rectangle<float> (c.handleLeft, 2.0f, 8.0f, 26.0f));

        const auto painted = paintToImage (slider);
        // Row 1 lies above the handle, so the line and handle leave it transparent.
        EXPECT_EQ (painted.getPixelAt (juce::jmin (3, c.width - 1), 1).getAlpha(), 0);

        if (c.expectLine)
        {
            // The line is read away from the handle: near the right edge when the handle is at the
            // left, else at column 10.
            const auto lineColumn = c.value < 0.5f ? c.width - 10 : 10;
            // The line is one row thick, at row 15 only.
            EXPECT_EQ (painted.getPixelAt (lineColumn, 15), juce::Colour (0xff4a4a4a));
            EXPECT_EQ (painted.getPixelAt (lineColumn, 14).getAlpha(), 0);
            EXPECT_EQ (painted.getPixelAt (lineColumn, 16).getAlpha(), 0);
            // Column 2 is inked only when the handle sits at the left edge.
            EXPECT_EQ (painted.getPixelAt (2, 15).getAlpha(), c.value < 0.5f ? 255 : 0);
        }
    }
}
