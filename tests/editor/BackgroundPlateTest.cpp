/*
 * Tests the plate an editor lays over itself: it reports each mouse press, and nothing but
 * presses, to its listener, and it paints a dimming layer that turns white into about 86 percent
 * grey. As the topmost child it also takes every point it covers away from the components beneath.
 */
#include "editor/BackgroundPlate.h"

#include "BackgroundPlateTestSupport.h"
#include "RepaintCounter.h"

#include <gtest/gtest.h>

namespace
{
struct PressCounter : BackgroundPlate::Listener
{
    void backgroundPlateClicked() override { ++presses; }
    int presses = 0;
};

struct BackgroundPlateTest : ::testing::Test
{
    // Each test starts with the owner already listening and the plate sized 40 by 30.
    BackgroundPlateTest()
    {
        plate.listener = &owner;
        plate.setBounds (0, 0, 40, 30);
    }

    PressCounter owner;
    BackgroundPlate plate;
};
} // namespace

TEST_F (BackgroundPlateTest, TellsItsOwnerOnThePressAndOnNothingElse)
{
    const auto event = mouseEventAt (plate, { 12.0f, 7.0f });

    plate.mouseDown (event);
    EXPECT_EQ (owner.presses, 1) << "the owner hears of the press before any release";

    // Drags, releases, double clicks and hover changes must not count as presses.
    plate.mouseDrag (event);
    plate.mouseUp (event);
    plate.mouseDoubleClick (event);
    plate.mouseEnter (event);
    plate.mouseExit (event);
    EXPECT_EQ (owner.presses, 1);

    plate.mouseDown (event);
    EXPECT_EQ (owner.presses, 2) << "every press is reported";
}

// A plate whose owner has not set itself as listener yet takes the press and does nothing with
// it: no repaint, and the press is not kept for a listener set later.
TEST_F (BackgroundPlateTest, PressWithoutAListenerIsIgnored)
{
    BackgroundPlate lonePlate;
    lonePlate.setBounds (0, 0, 10, 10);
    auto& counter = RepaintCounter::attachTo (lonePlate);

    lonePlate.mouseDown (mouseEventAt (lonePlate, { 1.0f, 1.0f }));
    EXPECT_EQ (counter.repaints, 0);

    lonePlate.listener = &owner;
    EXPECT_EQ (owner.presses, 0);
    lonePlate.mouseDown (mouseEventAt (lonePlate, { 1.0f, 1.0f }));
    EXPECT_EQ (owner.presses, 1);
}

TEST_F (BackgroundPlateTest, DimsWhiteToEightySixPercent)
{
    const auto image = paintOver (plate, juce::Colours::white);
    savePng (image, "plim-background-plate");

    // 219 is 86 percent of 255 (219.3), within one level; two opposite corners and the centre are
    // checked so the dimming covers the whole plate.
    for (auto point : { juce::Point<int> { 0, 0 }, { 39, 29 }, { 20, 15 } })
    {
        const auto pixel = image.getPixelAt (point.x, point.y);
        EXPECT_NEAR (pixel.getRed(), 219, 1);
        EXPECT_NEAR (pixel.getGreen(), 219, 1);
        EXPECT_NEAR (pixel.getBlue(), 219, 1);
    }
}

TEST_F (BackgroundPlateTest, LaidOverAnEditorItTakesEveryPressBelowIt)
{
    juce::Component editor;
    juce::Component knob;
    editor.setBounds (0, 0, 100, 80);
    editor.setVisible (true);
    knob.setBounds (10, 10, 20, 20);
    editor.addAndMakeVisible (knob);

    plate.setBounds (0, 0, editor.getWidth(), editor.getHeight());
    plate.setVisible (true);
    // Added last, the plate sits above the knob in the editor's child order.
    editor.addChildComponent (plate);

    // A point on the knob and a point away from it both hit the plate.
    EXPECT_EQ (editor.getComponentAt (15, 15), &plate);
    EXPECT_EQ (editor.getComponentAt (90, 70), &plate);

    // Once the plate is removed, the same point reaches the knob, so the plate alone was hiding
    // it.
    editor.removeChildComponent (&plate);
    EXPECT_EQ (editor.getComponentAt (15, 15), &knob);
}
