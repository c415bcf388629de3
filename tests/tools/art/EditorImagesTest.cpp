/*
 * Loads every image the editor uses from the embedded resources, at base size and at double size,
 * and checks properties the drawing relies on. These are exact dimensions, an alpha channel on
 * overlaid images, a fully opaque background, round knob caps with an upright pointer, pad icons
 * that leave the text bands empty, lamp brightness, and the shape, colour and placement of the
 * arrows and shadow tiles. Each test builds an ImagePair from a resource name and inspects pixels
 * through the small alpha and brightness helpers.
 */
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace
{
struct ImageSpec
{
    const char* name;
    int width;
    int height;
};

// Every image the editor asks for, at its base-resolution size.
const ImageSpec editorImages[] = {
    { "bg", 1000, 335 },
    { "knob_space_level", 66, 66 },     { "knob_space_decay", 66, 66 },  { "knob_tone_bass", 66, 66 },
    { "knob_tone_mid", 66, 66 },        { "knob_tone_treble", 66, 66 },
    { "fader_handle", 36, 13 },
    { "sofa_clap", 80, 80 },            { "stick_on_edge", 80, 80 },     { "snusdosa", 80, 80 },
    { "finger_snap", 80, 80 },          { "hand_clap", 80, 80 },         { "pot", 80, 80 },
    { "paper_scratch", 80, 80 },        { "toy_drum", 80, 80 },          { "car_keys", 80, 80 },
    { "silverware", 80, 80 },           { "big_box", 80, 80 },           { "floor_stomp", 80, 80 },
    { "led_green", 3, 3 },              { "led_yellow", 3, 3 },          { "led_red", 3, 3 },
    { "led_off", 3, 3 },
    { "picker_arrow", 9, 6 },
    { "shadow_N", 10, 10 },             { "shadow_S", 10, 10 },          { "shadow_W", 10, 10 },
    { "shadow_E", 10, 10 },             { "shadow_NW", 10, 10 },         { "shadow_NE", 10, 10 },
    { "shadow_SW", 10, 10 },            { "shadow_SE", 10, 10 },
    { "popup_arrow_left", 20, 27 },     { "popup_arrow_right", 20, 27 },
};

// The twelve pad icons, which editorImages also lists with their sizes.
const char* const padIcons[] = { "sofa_clap", "stick_on_edge", "snusdosa", "finger_snap", "hand_clap", "pot",
                                 "paper_scratch", "toy_drum", "car_keys", "silverware", "big_box", "floor_stomp" };
const char* const knobs[] = { "knob_space_level", "knob_space_decay", "knob_tone_bass", "knob_tone_mid",
                              "knob_tone_treble" };

juce::Image embeddedImage (const juce::String& resourceName)
{
    int size = 0;
    const auto* data = findEmbeddedResource (resourceName.toRawUTF8(), size);
    // A missing or empty resource gives an invalid Image, which the isValid checks catch.
    if (data == nullptr || size <= 0)
        return {};
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

// Both resolutions of one image: index 0 is base, index 1 double.
struct ImagePair
{
    // Resource names follow the embedding rule: name_png for base size and name2x_png for double
    // size.
    explicit ImagePair (const juce::String& name)
        : base (embeddedImage (name + "_png")), twice (embeddedImage (name + "2x_png"))
    {
    }

    juce::Image base;
    juce::Image twice;
};

int alphaAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha();
}

// Alpha summed over a rectangle, in whole image pixels.
int alphaSum (const juce::Image& image, juce::Rectangle<int> area)
{
    int sum = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += alphaAt (image, x, y);
    return sum;
}

float brightness (const juce::Image& image)
{
    float sum = 0.0f;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            sum += image.getPixelAt (x, y).getPerceivedBrightness();
    // Mean perceived brightness over every pixel, from 0 to 1.
    return sum / (float) (image.getWidth() * image.getHeight());
}
} // namespace

TEST (EditorImages, EveryImageIsEmbeddedAtBothResolutionsWithItsExactSize)
{
    for (const auto& spec : editorImages)
    {
        SCOPED_TRACE (spec.name);
        const ImagePair images (spec.name);
        ASSERT_TRUE (images.base.isValid());
        ASSERT_TRUE (images.twice.isValid());
        EXPECT_EQ (images.base.getBounds(), juce::Rectangle<int> (spec.width, spec.height));
        // The double-size image must be exactly twice the base both ways; for example, bg's 1000 ×
        // 335 becomes 2000 × 670.
        EXPECT_EQ (images.twice.getBounds(), juce::Rectangle<int> (spec.width * 2, spec.height * 2));
    }
}

TEST (EditorImages, ImagesDrawnOverOthersKeepAnAlphaChannelAndTheBackgroundIsOpaque)
{
    for (const auto& spec : editorImages)
    {
        SCOPED_TRACE (spec.name);
        const ImagePair images (spec.name);
        for (const auto& image : { images.base, images.twice })
        {
            if (juce::String (spec.name) == "bg")
            {
                // Every seventh pixel in each direction is sampled, and the first one that is not
                // fully opaque stops the test.
                for (int y = 0; y < image.getHeight(); y += 7)
                    for (int x = 0; x < image.getWidth(); x += 7)
                        ASSERT_EQ (alphaAt (image, x, y), 255) << x << ", " << y;
            }
            else
            {
                EXPECT_TRUE (image.hasAlphaChannel());
            }
        }
    }
}

TEST (EditorImages, KnobCapsAreRoundSoThatTurningThemShowsNoCorners)
{
    for (const auto* name : knobs)
    {
        SCOPED_TRACE (name);
        const ImagePair images (name);
        for (const auto& image : { images.base, images.twice })
        {
            // Pixel centres sit at x + 0.5, and any pixel whose centre lies outside the inscribed
            // circle must be fully transparent. For the 66-pixel base, the corner pixel's centre
            // is about 45.96 from the middle, beyond the radius of 33.
            const auto radius = image.getWidth() * 0.5f;
            for (int y = 0; y < image.getHeight(); ++y)
            {
                for (int x = 0; x < image.getWidth(); ++x)
                {
                    const auto distance = std::hypot ((float) x + 0.5f - radius, (float) y + 0.5f - radius);
                    if (distance > radius)
                    {
                        ASSERT_EQ (alphaAt (image, x, y), 0) << x << ", " << y;
                    }
                }
            }
            // The middle must be fully opaque, so the cap is solid.
            EXPECT_EQ (alphaAt (image, image.getWidth() / 2, image.getHeight() / 2), 255);
        }
    }
}

TEST (EditorImages, KnobPointerStandsAtTwelveOClock)
{
    // The pointer is the one thing that breaks the cap's symmetry: it lies in the top half,
    // on the vertical axis.
    for (const auto* name : knobs)
    {
        SCOPED_TRACE (name);
        // Only the double-size knob is checked; its 132-pixel width puts the centre at 66.
        const auto image = ImagePair (name).twice;
        const auto centre = image.getWidth() / 2;
        const auto centreColour = image.getPixelAt (centre, centre);
        auto differsFromFace = [&] (int x, int y)
        {
            const auto colour = image.getPixelAt (x, y);
            // A pixel counts as part of the pointer when its perceived brightness differs from the
            // face at the centre by more than 0.3.
            return std::abs (colour.getPerceivedBrightness() - centreColour.getPerceivedBrightness()) > 0.3f;
        };

        int above = 0, below = 0, left = 0, right = 0;
        // Steps 12 to 43 at double size give 32 samples per direction and skip both the middle and
        // the rim; more than 8 hits above and none elsewhere place the pointer at twelve o'clock.
        for (int step = 12; step < centre - 22; ++step)
        {
            above += differsFromFace (centre, centre - step) ? 1 : 0;
            below += differsFromFace (centre, centre + step) ? 1 : 0;
            left += differsFromFace (centre - step, centre) ? 1 : 0;
            right += differsFromFace (centre + step, centre) ? 1 : 0;
        }
        EXPECT_GT (above, 8);
        EXPECT_EQ (below, 0);
        EXPECT_EQ (left, 0);
        EXPECT_EQ (right, 0);
    }
}

TEST (EditorImages, PadIconsLeaveTheTitleAndNoteNameBandsClear)
{
    for (const auto* name : padIcons)
    {
        SCOPED_TRACE (name);
        const ImagePair images (name);
        for (const auto& image : { images.base, images.twice })
        {
            // 1 at base size and 2 at double, so the bands scale with the image.
            const int scale = image.getWidth() / 80;
            // At base size, rows 0 to 14 (the title band) and rows 68 to 79 (the note-name band)
            // must be fully transparent.
            EXPECT_EQ (alphaSum (image, { 0, 0, image.getWidth(), 15 * scale }), 0);
            EXPECT_EQ (alphaSum (image, { 0, 68 * scale, image.getWidth(), 12 * scale }), 0);
            // The 53 rows between must hold at least the alpha of 100 opaque base pixels, or 400
            // at double size, so an empty icon fails.
            EXPECT_GT (alphaSum (image, { 0, 15 * scale, image.getWidth(), 53 * scale }), 255 * 100 * scale * scale);
        }
    }
}

TEST (EditorImages, LitLampsAreBrighterThanTheUnlitOne)
{
    for (const bool twice : { false, true })
    {
        // Both sides of each comparison use the same resolution.
        auto lamp = [twice] (const char* name)
        {
            const ImagePair images (name);
            return brightness (twice ? images.twice : images.base);
        };
        const auto off = lamp ("led_off");
        for (const auto* lit : { "led_green", "led_yellow", "led_red" })
            EXPECT_GT (lamp (lit), off + 0.2f) << lit;
    }
}

TEST (EditorImages, PickerArrowIsABlackTrianglePointingDown)
{
    const ImagePair images ("picker_arrow");
    for (const auto& image : { images.base, images.twice })
    {
        const int w = image.getWidth(), h = image.getHeight();
        // The top middle pixel, the triangle's base, is opaque and black; the bottom corners
        // beside the tip are mostly transparent, and the top half carries more alpha than the
        // bottom.
        EXPECT_EQ (alphaAt (image, w / 2, 0), 255);
        EXPECT_EQ (image.getPixelAt (w / 2, 0).withAlpha ((juce::uint8) 255), juce::Colours::black);
        EXPECT_LT (alphaAt (image, 0, h - 1), 64);
        EXPECT_LT (alphaAt (image, w - 1, h - 1), 64);
        EXPECT_GT (alphaSum (image, { 0, 0, w, h / 2 }), alphaSum (image, { 0, h / 2, w, h - h / 2 }));
    }
}

TEST (EditorImages, PopupArrowsPointAwayFromTheCardInTheCardColour)
{
    // The card colour the arrows must match, within 4 of 255 per channel.
    const auto card = juce::Colour::fromFloatRGBA (0.94f, 0.92f, 0.90f, 1.0f);
    struct Case
    {
        const char* name;
        bool baseOnRight;
    };
    for (const auto& c : { Case { "popup_arrow_left", true }, Case { "popup_arrow_right", false } })
    {
        SCOPED_TRACE (c.name);
        const ImagePair images (c.name);
        for (const auto& image : { images.base, images.twice })
        {
            const int w = image.getWidth(), h = image.getHeight();
            // The base column is the side that meets the card; the tip is the opposite edge.
            const int baseX = c.baseOnRight ? w - 1 : 0;
            const int tipX = c.baseOnRight ? 0 : w - 1;
            // JUCE's rasteriser covers a shape's rightmost column to 253 of 255, letting a trace
            // of the arrow's own shadow through: too little to see.
            const auto base = image.getPixelAt (baseX, h / 2);
            EXPECT_GE (base.getAlpha(), 250);
            EXPECT_NEAR (base.getRed(), card.getRed(), 4);
            EXPECT_NEAR (base.getGreen(), card.getGreen(), 4);
            EXPECT_NEAR (base.getBlue(), card.getBlue(), 4);
            EXPECT_LT (alphaAt (image, tipX, h / 2), 64);
            EXPECT_LT (alphaAt (image, baseX, 0), 64);
            EXPECT_LT (alphaAt (image, baseX, h - 1), 64);

            // Centred vertically: the upper and lower halves weigh the same.
            const auto upper = alphaSum (image, { 0, 0, w, h / 2 });
            // For the 27-row base image, rows 0 to 12 are compared with rows 14 to 26, leaving the
            // middle row 13 out; the sums must agree within a tenth of their total.
            const auto lower = alphaSum (image, { 0, h - h / 2, w, h / 2 });
            EXPECT_NEAR (upper, lower, (upper + lower) / 10);
        }
    }
}

TEST (EditorImages, ShadowTilesAreDarkestTowardsTheCard)
{
    // (tile, the pixel next to the card's edge or corner, the pixel farthest out), at base size.
    struct Case
    {
        const char* name;
        juce::Point<int> inner;
        juce::Point<int> outer;
    };
    // Inner points lie on the card side, and outer ones at the far edge or corner.
    const Case cases[] = {
        { "shadow_N", { 5, 9 }, { 5, 0 } },  { "shadow_S", { 5, 0 }, { 5, 9 } },  { "shadow_W", { 9, 5 }, { 0, 5 } },
        { "shadow_E", { 0, 5 }, { 9, 5 } },  { "shadow_NW", { 9, 9 }, { 0, 0 } }, { "shadow_NE", { 0, 9 }, { 9, 0 } },
        { "shadow_SW", { 9, 0 }, { 0, 9 } }, { "shadow_SE", { 0, 0 }, { 9, 9 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const ImagePair images (c.name);
        for (const auto& image : { images.base, images.twice })
        {
            // Points are scaled by 1 or 2, so at double size (9, 9) becomes (18, 18).
            const int scale = image.getWidth() / 10;
            const auto inner = alphaAt (image, c.inner.x * scale, c.inner.y * scale);
            const auto outer = alphaAt (image, c.outer.x * scale, c.outer.y * scale);
            // Inner alpha must be above 20 and outer alpha below 3, and the inner pixel must be
            // black once its alpha is set to opaque.
            EXPECT_GT (inner, 20);
            EXPECT_LT (outer, 3);
            EXPECT_EQ (image.getPixelAt (c.inner.x * scale, c.inner.y * scale).withAlpha ((juce::uint8) 255),
                       juce::Colours::black);
        }
    }
}

TEST (EditorImages, ShadowEdgesMeetTheirCornersWithoutASeam)
{
    // Where the north edge joins the north-west corner, the two tiles' alpha agrees along the
    // shared line; likewise for the west edge.
    const ImagePair north ("shadow_N"), west ("shadow_W"), corner ("shadow_NW");
    for (int i = 0; i < 10; ++i)
    {
        // Column 9 of the corner is compared with column 0 of the north tile, and row 9 of the
        // corner with row 0 of the west tile, within 12 alpha levels, at base size only.
        EXPECT_NEAR (alphaAt (corner.base, 9, i), alphaAt (north.base, 0, i), 12) << i;
        EXPECT_NEAR (alphaAt (corner.base, i, 9), alphaAt (west.base, i, 0), 12) << i;
    }
}
