/*
 * Tests the LED meter's decibel ladder, colour zones, level clamping and drawing, using a meter
 * laid out like the editor's: 36 LEDs in a 5×172 strip. `ledDecibels` and `zoneOf` give each LED's
 * threshold and zone. `setLevelDb` stores a clamped level, and `isLedLit` reads the result. The
 * paint tests read pixels at `ledCentre` points to check which zone image each LED used.
 */
#include "editor/Meters.h"

#include "BackgroundPlateTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr int editorLedCount = 36;
const auto notANumber = std::numeric_limits<float>::quiet_NaN();
const auto infinity = std::numeric_limits<float>::infinity();

struct MetersTest : ::testing::Test
{
    MetersTest()
    {
        // Sets the LED count before the bounds, matching the fixed 36-LED ladder that `ledCentre`
        // assumes.
        meter.ledCount = editorLedCount;
        meter.setBounds (0, 0, 5, 172);
    }

    int litCount() const
    {
        // Counts lit LEDs over the current `ledCount`, so it follows changes made by a test.
        int lit = 0;

        for (int i = 0; i < meter.ledCount; ++i)
            lit += meter.isLedLit (i) ? 1 : 0;

        return lit;
    }

    // The centre of LED i as the editor's 36-LED, 172-pixel meter places it.
    static juce::Point<int> ledCentre (int led) { return { 2, (int) (168.0f - 4.8f * (float) led) + 2 }; }

    Meters meter;
};
} // namespace

TEST_F (MetersTest, LedLevelsAndZonesOfTheEditorsLadder)
{
    struct Row
    {
        int led;
        float decibels;
        Meters::Zone zone;
    };

    // The ladder is green up to LED 24, yellow from 25 to 30 and red from 31. The rows sample each
    // zone boundary and both ends.
    const Row rows[] = {
        { 0, -100.0f, Meters::Zone::green },
        { 1, -82.5f, Meters::Zone::green },
        { 16, -30.0f, Meters::Zone::green },
        { 24, -14.27f, Meters::Zone::green },
        { 25, -12.5f, Meters::Zone::yellow },
        { 30, -4.15f, Meters::Zone::yellow },
        { 31, -2.56f, Meters::Zone::red },
        { 35, 3.53f, Meters::Zone::red },
    };

    for (const auto& row : rows)
    {
        // The LED count is passed in, so the same ladder math serves any meter size.
        const auto decibels = Meters::ledDecibels (row.led, editorLedCount);
        EXPECT_NEAR (decibels, row.decibels, 0.01f) << "LED " << row.led;
        EXPECT_EQ (Meters::zoneOf (decibels), row.zone) << "LED " << row.led;
    }
}

TEST_F (MetersTest, LevelLightsTheLedsMoreThanTwoDecibelsBelowIt)
{
    struct Case
    {
        float levelDb;
        int lit;
    };

    // An LED lights when the level is strictly more than 2 dB above its threshold. At 0 dB, LED 31
    // (-2.56 dB) is lit and LED 32 is not, giving 32. At 5 dB, LED 35 (3.53 dB) needs more than
    // 5.53 dB, giving 35.
    const Case cases[] = {
        { -100.0f, 0 },        // silence, the initial level
        { -98.0f, 0 },         // LED 0 needs strictly more than -98
        { -97.9f, 1 },
        { 0.0f, 32 },          // 0 dBFS: up to the first red LED
        { 5.0f, 35 },
        { 6.0f, 36 },
        { notANumber, 0 },            // not a number reads as silence
        { infinity, 36 },
        { -infinity, 0 },
    };

    EXPECT_EQ (litCount(), 0) << "a new meter shows silence";

    for (const auto& c : cases)
    {
        meter.setLevelDb (c.levelDb);
        EXPECT_EQ (litCount(), c.lit) << "level " << c.levelDb;

        // Lit LEDs must form one run from the bottom, not any 32 of the 36.
        for (int i = 0; i < c.lit; ++i)
            EXPECT_TRUE (meter.isLedLit (i)) << "lit LEDs rise from the bottom, level " << c.levelDb;
    }
}

TEST_F (MetersTest, LevelsStayFiniteSoTheyCanFall)
{
    struct Case
    {
        float written, kept;
    };

    // Non-finite and very low levels are stored as `silentDb`, and +∞ as `ceilingDb`. Finite
    // in-range values are kept exactly.
    const Case cases[] = {
        { notANumber, Meters::silentDb },
        { -infinity, Meters::silentDb },
        { -250.0f, Meters::silentDb },
        { infinity, Meters::ceilingDb },
        { -12.5f, -12.5f },
        { 3.0f, 3.0f },
    };

    for (const auto& c : cases)
    {
        meter.setLevelDb (c.written);
        EXPECT_EQ (meter.getLevelDb(), c.kept) << "written " << c.written;
    }
}

TEST_F (MetersTest, LetsClicksThroughAndLoadsItsImages)
{
    bool interceptsSelf = true, interceptsChildren = true;
    // Both flags start true, so false readings show the call really set them.
    meter.getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
    EXPECT_FALSE (interceptsSelf);
    EXPECT_FALSE (interceptsChildren);

    for (const auto& image : meter.ledImages)
        EXPECT_TRUE (image.isValid());

    EXPECT_TRUE (meter.ledOffImage.isValid());
}

TEST_F (MetersTest, DrawsEachLedWithItsZonesImage)
{
    // At 0 dB, LEDs 0 to 31 are lit, so LEDs 0, 27 and 31 show green, yellow and red, and LED 33
    // shows the off image.
    meter.setLevelDb (0.0f);
    const auto image = paintOver (meter, juce::Colours::white);
    // Only writes a picture when `PLIM_WIDGET_PICTURES` is set. The strip is enlarged to be
    // viewable.
    savePng (image.rescaled (40, 172 * 8, juce::Graphics::lowResamplingQuality), "plim-meters");

    const auto green = image.getPixelAt (ledCentre (0).x, ledCentre (0).y);
    const auto yellow = image.getPixelAt (ledCentre (27).x, ledCentre (27).y);
    const auto red = image.getPixelAt (ledCentre (31).x, ledCentre (31).y);
    const auto off = image.getPixelAt (ledCentre (33).x, ledCentre (33).y);

    EXPECT_GT (green.getGreen(), green.getRed());
    EXPECT_GT (red.getRed(), red.getGreen());
    EXPECT_GT (yellow.getRed(), yellow.getBlue());
    EXPECT_GT (yellow.getGreen(), yellow.getBlue());
    EXPECT_NE (off, red);
    EXPECT_NE (off, juce::Colours::white) << "unlit LEDs are drawn too";
    const auto topLed = image.getPixelAt (ledCentre (35).x, ledCentre (35).y);
    // LED 35 sits at row 2 and LED 33 at a fractional row. Both are unlit, so they differ only by
    // a few colour steps.
    EXPECT_NEAR (topLed.getRed(), off.getRed(), 8) << "LEDs sit at fractional heights, so pixels differ slightly";
    EXPECT_NEAR (topLed.getGreen(), off.getGreen(), 8);
}

TEST_F (MetersTest, AMissingImageLeavesOnlyItsLedsUndrawn)
{
    // Only the green image is cleared. Its lit LEDs vanish, while the yellow, red and off images
    // still draw.
    meter.ledImages[0] = juce::Image();
    meter.setLevelDb (0.0f);
    const auto image = paintOver (meter, juce::Colours::white);

    EXPECT_EQ (image.getPixelAt (ledCentre (0).x, ledCentre (0).y), juce::Colours::white);
    EXPECT_NE (image.getPixelAt (ledCentre (31).x, ledCentre (31).y), juce::Colours::white);
    EXPECT_NE (image.getPixelAt (ledCentre (33).x, ledCentre (33).y), juce::Colours::white);
}

TEST_F (MetersTest, OneLedSitsAtTheBottomAndNoLedsDrawNothing)
{
    meter.setLevelDb (0.0f);

    // With one LED, it sits at the bottom, around row 170, and nothing is drawn at row 100.
    meter.ledCount = 1;
    const auto single = paintOver (meter, juce::Colours::white);
    EXPECT_NE (single.getPixelAt (2, 170), juce::Colours::white);
    EXPECT_EQ (single.getPixelAt (2, 100), juce::Colours::white);

    // With zero LEDs nothing is drawn, even at the bottom row.
    meter.ledCount = 0;
    const auto none = paintOver (meter, juce::Colours::white);
    EXPECT_EQ (none.getPixelAt (2, 170), juce::Colours::white);
}
