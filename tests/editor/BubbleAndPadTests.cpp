/*
 * Tests the editor's value bubble and drum pad by calling their tick methods and mouse handlers
 * directly and painting them into images. The bubble's fade is stepped with fadeStep while
 * fadeAlpha and the component alpha are read, and its drawing is checked by sampling pixels and
 * counting columns of bright text. Pads are checked for clicks, for the flash counter that
 * flashTick drives and for the plate alpha that follows that counter.
 */
#include "MouseEvents.h"
#include "PaintProbe.h"
#include "RepaintCounter.h"

#include "editor/PadButton.h"
#include "editor/QVChangeView.h"
#include "editor/SharedFonts.h"

#include <gtest/gtest.h>

namespace
{
// The embedded fonts, held as an open editor window holds them.
struct WithEditorFonts : public ::testing::Test
{
    // Acquired in the constructor and released in the destructor, so each acquire is matched by
    // one release even when a test stops early.
    WithEditorFonts()
    {
        SharedFonts::acquire (SharedFonts::fromEmbeddedTypeface ("RobotoMonoMedium_ttf"),
                              SharedFonts::fromEmbeddedTypeface ("RubikRegular_ttf"));
    }

    ~WithEditorFonts() override { SharedFonts::release(); }
};

struct RecordingPadOwner : public PadButton::Delegate
{
    void padClicked (int padIndex) override { clicked.push_back (padIndex); }

    std::vector<int> clicked;
};

int ticksUntil (QVChangeView& bubble, float alpha)
{
    int ticks = 0;

    // The fade must land exactly on the target; the cap of 100 ends the loop if it never does, and
    // the result of 100 then shows it.
    while (bubble.fadeAlpha != alpha && ticks < 100)
    {
        bubble.fadeStep();
        ++ticks;
    }

    return ticks;
}

// Counts columns holding text-coloured pixels between the border lines.
int textColumns (const juce::Image& painted)
{
    int columns = 0;

    // Skipping two pixels at each edge leaves the border out, and the break counts each column
    // once however many bright pixels it holds.
    for (int x = 2; x < painted.getWidth() - 2; ++x)
        for (int y = 2; y < painted.getHeight() - 2; ++y)
            if (painted.getPixelAt (x, y).getBrightness() > 0.4f)
            {
                ++columns;
                break;
            }

    return columns;
}
} // namespace

TEST (ValueBubble, StartsHiddenAndLetsClicksThrough)
{
    QVChangeView bubble;
    EXPECT_EQ (bubble.getAlpha(), 0.0f);
    EXPECT_EQ (bubble.fadeAlpha, 0.0f);
    EXPECT_FALSE (bubble.active);
    EXPECT_TRUE (bubble.text.isEmpty());

    bool self = true, children = true;
    bubble.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

TEST (ValueBubble, FadesInAndOutInThirteenTicks)
{
    QVChangeView bubble;
    bubble.setSize (50, 18);
    auto& counter = RepaintCounter::attachTo (bubble);

    bubble.active = true;
    // The numbers in these tests fit a step of 0.08 per tick: 12 ticks reach 0.96 and the 13th
    // clamps at 1.0, with one repaint per tick.
    EXPECT_EQ (ticksUntil (bubble, 1.0f), 13);
    EXPECT_EQ (bubble.getAlpha(), 1.0f);
    EXPECT_EQ (counter.repaints, 13);

    // A step at full alpha changes nothing and asks for no repaint.
    bubble.fadeStep();
    EXPECT_EQ (counter.repaints, 13);

    bubble.active = false;
    EXPECT_EQ (ticksUntil (bubble, 0.0f), 13);
    EXPECT_EQ (bubble.getAlpha(), 0.0f);

    const auto repaintsWhenHidden = counter.repaints;
    bubble.fadeStep();
    EXPECT_EQ (counter.repaints, repaintsWhenHidden);
}

TEST (ValueBubble, PressSoonAfterReleaseReversesTheFade)
{
    QVChangeView bubble;
    bubble.active = true;

    for (int i = 0; i < 5; ++i)
        bubble.fadeStep();

    bubble.active = false;
    bubble.fadeStep();
    bubble.fadeStep();
    // Five steps in reach 0.40 and two out leave 0.24; one more step in then gives 0.32, so the
    // fade turns from where it stands instead of starting over.
    EXPECT_NEAR (bubble.fadeAlpha, 0.24f, 1.0e-5f);

    bubble.active = true;
    bubble.fadeStep();
    EXPECT_NEAR (bubble.fadeAlpha, 0.32f, 1.0e-5f);
}

TEST_F (WithEditorFonts, BubbleDrawsBoxBorderAndCentredText)
{
    QVChangeView bubble;
    bubble.setSize (50, 18);
    bubble.setText ("-6.02 dB");

    const auto painted = paintToImage (bubble);
    const auto fill = painted.getPixelAt (2, 2);
    EXPECT_EQ (fill, juce::Colour::fromFloatRGBA (0.15f, 0.15f, 0.17f, 1.0f));
    // Columns 0 and 49 in the middle row are the light border on both sides.
    EXPECT_GT (painted.getPixelAt (0, 9).getBrightness(), 0.6f);
    EXPECT_GT (painted.getPixelAt (49, 9).getBrightness(), 0.6f);
    EXPECT_GT (textColumns (painted), 20);

    // The component alpha scales everything it paints.
    bubble.setAlpha (0.0f);
    EXPECT_EQ (countOpaquePixels (paintToImage (bubble, true)), 0);
}

TEST_F (WithEditorFonts, BubbleShortensLongTextWithAnEllipsis)
{
    QVChangeView bubble;
    bubble.setSize (50, 18);
    bubble.setText ("a value text far wider than the bubble");

    const auto painted = paintToImage (bubble);
    // 46 is the width left between the 2-pixel margins, so the shortened text stays inside the box
    // while still drawing more than 15 columns.
    EXPECT_LE (textColumns (painted), 46);
    EXPECT_GT (textColumns (painted), 15);
}

TEST (PadClick, ReleaseInsideIncludingTheFarEdgesClicks)
{
    struct Case
    {
        juce::Point<float> release;
        bool clicks;
    };

    RecordingPadOwner owner;
    PadButton pad;
    pad.setup ("POT", "F", "pot", 5, &owner);
    pad.setSize (120, 90);

    // Releases on the far edges, 120 and 90, still click, but one pixel past any edge does not.
    for (const auto& c : { Case { { 60.0f, 45.0f }, true },
                           Case { { 0.0f, 0.0f }, true },
                           Case { { 120.0f, 90.0f }, true },
                           Case { { 121.0f, 45.0f }, false },
                           Case { { 60.0f, 91.0f }, false },
                           Case { { -1.0f, 45.0f }, false } })
    {
        SCOPED_TRACE (c.release.toString());
        owner.clicked.clear();
        pad.mouseDown (mouseEventAt (pad, { 60.0f, 45.0f }));
        pad.mouseUp (mouseEventAt (pad, c.release, { 60.0f, 45.0f }));
        EXPECT_EQ (owner.clicked, c.clicks ? std::vector<int> { 5 } : std::vector<int> {});
    }
}

// A click inside a pad that has no delegate yet tells no one and changes nothing on the pad.
TEST (PadClick, WithoutDelegateNothingHappens)
{
    PadButton pad;
    pad.setSize (120, 90);
    auto& counter = RepaintCounter::attachTo (pad);

    pad.mouseDown (mouseEventAt (pad, { 60.0f, 45.0f }));
    pad.mouseUp (mouseEventAt (pad, { 60.0f, 45.0f }));

    EXPECT_EQ (counter.repaints, 0);
    EXPECT_FALSE (pad.lit);
    // The counter stays at flashTicks, its resting value while the plate is dark.
    EXPECT_EQ (pad.fadeCounter, PadButton::flashTicks);
}

TEST (PadFlash, LightsAtOnceAndFadesOverTenTicks)
{
    PadButton pad;
    pad.setSize (120, 90);
    auto& counter = RepaintCounter::attachTo (pad);
    EXPECT_FALSE (pad.lit);
    EXPECT_EQ (pad.fadeCounter, 10);

    // A strike sets the counter to 0 and lights the pad with one repaint.
    pad.flashTick (true);
    EXPECT_TRUE (pad.lit);
    EXPECT_EQ (pad.fadeCounter, 0);
    EXPECT_EQ (counter.repaints, 1);

    // Struck on every tick: stays lit without further repaints.
    for (int i = 0; i < 5; ++i)
        pad.flashTick (true);

    EXPECT_EQ (pad.fadeCounter, 0);
    EXPECT_EQ (counter.repaints, 1);

    // Each unstruck tick adds one to the counter and repaints, and the pad stays lit while the
    // counter is below 10.
    for (int tick = 1; tick <= 10; ++tick)
    {
        pad.flashTick (false);
        EXPECT_EQ (pad.fadeCounter, tick);
        EXPECT_EQ (pad.lit, tick < 10) << tick;
        EXPECT_EQ (counter.repaints, 1 + tick);
    }

    // At 10 the counter rests, so a further tick asks for no repaint.
    pad.flashTick (false);
    EXPECT_EQ (counter.repaints, 11);
}

TEST (PadFlash, NewTriggerWhileFadingRestartsTheCounter)
{
    PadButton pad;
    pad.flashTick (true);
    pad.flashTick (false);
    pad.flashTick (false);
    pad.flashTick (true);
    EXPECT_EQ (pad.fadeCounter, 0);
    EXPECT_TRUE (pad.lit);
    pad.flashTick (false);
    EXPECT_EQ (pad.fadeCounter, 1);
}

TEST (PadPaint, PlateFollowsTheFadeCounter)
{
    struct Case
    {
        int counter;
        int alpha;
    };

    PadButton pad;
    pad.setSize (120, 90);

    // The alphas fit 51 * (10 - counter) / 10, rounded: 1 gives 45.9, so 46, and 9 gives 5.1, so
    // 5. The corner pixel stays clear in every case.
    for (const auto& c : { Case { 10, 0 }, Case { 0, 51 }, Case { 1, 46 }, Case { 9, 5 } })
    {
        SCOPED_TRACE (c.counter);
        pad.fadeCounter = c.counter;
        const auto painted = paintToImage (pad);
        EXPECT_EQ (painted.getPixelAt (60, 45).getAlpha(), c.alpha);
        EXPECT_EQ (painted.getPixelAt (0, 0).getAlpha(), 0);
    }

    pad.fadeCounter = 10;
    EXPECT_EQ (countOpaquePixels (paintToImage (pad)), 0);
}

TEST_F (WithEditorFonts, PadDrawsTitleIconAndNoteName)
{
    PadButton pad;
    pad.setSize (120, 90);
    pad.setup ("FLOOR STOMP", "B", "floor_stomp", 11, nullptr);
    ASSERT_TRUE (pad.icon.isValid());

    const auto inkInRows = [&pad] (int first, int end)
    { return countOpaquePixels (paintToImage (pad).getClippedImage ({ 0, first, 120, end - first })); };

    EXPECT_GT (inkInRows (5, 18), 0);
    EXPECT_GT (inkInRows (20, 70), 200);
    EXPECT_GT (inkInRows (75, 85), 0);
    // The left 20 columns of the icon rows stay empty, so the icon does not reach the left edge.
    EXPECT_EQ (countOpaquePixels (paintToImage (pad).getClippedImage ({ 0, 20, 20, 50 })), 0);

    pad.setup ("FLOOR STOMP", "B", "no_such_icon", 11, nullptr);
    EXPECT_FALSE (pad.icon.isValid());
    EXPECT_EQ (inkInRows (30, 60), 0);
}
