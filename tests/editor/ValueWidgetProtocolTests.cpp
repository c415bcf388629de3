/*
 * Runs one behaviour contract over three value widgets, an image knob, a vertical slider and a
 * horizontal slider, through the shared EComponent interface. Each widget reports to a
 * RecordingCallback owner, and a RepaintCounter counts repaint requests. The parameterised suite
 * checks the order of reports for drags, double-click resets, wheel moves, hover, disabled widgets
 * and a missing callback. The DragLaws suite fixes how far a drag moves the value: distance over
 * the widget's size, never over less than 60 pixels, a tenth with Alt, clamped to 0..1, and
 * measured from the last position.
 */
#include "MouseEvents.h"
#include "RecordingCallback.h"
#include "RepaintCounter.h"

#include "editor/QVImageKnob.h"
#include "editor/QVSlider.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Reports = std::vector<std::string>;

enum class WidgetKind
{
    knob,
    fader,
    horizontalSlider
};

// The knob is its own class; the two sliders differ only in the horizontal flag, left false for
// the fader.
std::unique_ptr<EComponent> makeWidget (WidgetKind kind)
{
    if (kind == WidgetKind::knob)
        return std::make_unique<QVImageKnob>();

    auto slider = std::make_unique<QVSlider>();
    slider->horizontal = kind == WidgetKind::horizontalSlider;
    return slider;
}

// Each value widget, bound to parameter 5 of a recording owner, 66 x 66 pixels, showing 0.5.
class ValueWidgetProtocol : public ::testing::TestWithParam<WidgetKind>
{
protected:
    ValueWidgetProtocol() : widget (makeWidget (GetParam()))
    {
        widget->setBounds (0, 0, 66, 66);
        // Every report must then carry index 5, which DragReportsInGestureOrder checks through
        // lastIndex.
        widget->setParameterIndex (5);
        widget->setCallback (&owner);
        // The tests expect this first value to produce no report, since the logs start empty.
        widget->setValue (0.5f, false);
    }

    // Moves the mouse one step along the widget's axis towards a higher value.
    juce::Point<float> raisingStep (float pixels) const
    {
        // Vertical widgets rise when the mouse moves up, so their step has a negative y.
        return GetParam() == WidgetKind::horizontalSlider ? juce::Point<float> (pixels, 0.0f) : juce::Point<float> (0.0f, -pixels);
    }

    void pressDragRelease (int steps)
    {
        const juce::Point<float> start (30.0f, 30.0f);
        auto position = start;
        widget->mouseDown (mouseEventAt (*widget, start));

        for (int i = 0; i < steps; ++i)
        {
            position += raisingStep (3.0f);
            // Every drag passes the same start as the press position while the current position
            // moves on.
            widget->mouseDrag (mouseEventAt (*widget, position, start));
        }

        widget->mouseUp (mouseEventAt (*widget, position, start));
    }

    RecordingCallback owner;
    std::unique_ptr<EComponent> widget;
};
} // namespace

TEST_P (ValueWidgetProtocol, DragReportsInGestureOrder)
{
    pressDragRelease (3);

    // A drag is bracketed by begin and press before its values and by release and end after them,
    // with one value for each drag event.
    EXPECT_EQ (owner.reports, (Reports { "begin", "press", "value", "value", "value", "release", "end" }));
    EXPECT_EQ (owner.lastIndex, 5);
    ASSERT_EQ (owner.values.size(), 3u);
    EXPECT_LT (owner.values[0], owner.values[1]);
    EXPECT_LT (owner.values[1], owner.values[2]);
    // The last value reported is the value the widget keeps.
    EXPECT_EQ (owner.values.back(), widget->getValue());
}

TEST_P (ValueWidgetProtocol, DoubleClickResetIsOneWholeGesture)
{
    struct Case
    {
        float defaultValue;
        float expectedValue;
    };

    // Defaults outside 0..1 are limited so the owner never receives them.
    for (const auto& c : { Case { 0.25f, 0.25f }, Case { 0.7072f, 0.7072f }, Case { 1.5f, 1.0f }, Case { -0.5f, 0.0f } })
    {
        owner.clear();
        owner.defaultValue = c.defaultValue;
        // Attaching a new counter replaces the previous one, and attachTo also makes the widget
        // visible so repaints are counted.
        auto& counter = RepaintCounter::attachTo (*widget);

        widget->mouseDoubleClick (mouseEventAt (*widget, { 10.0f, 10.0f }));

        // A reset is a whole gesture in one call: begin, press, one value, release, end.
        EXPECT_EQ (owner.reports, (Reports { "begin", "press", "value", "release", "end" }));
        EXPECT_EQ (owner.values, std::vector<float> { c.expectedValue });
        EXPECT_EQ (widget->getValue(), c.expectedValue);
        EXPECT_GE (counter.repaints, 1);
    }
}

TEST_P (ValueWidgetProtocol, WheelReportsValueOnly)
{
    struct Case
    {
        float start;
        float deltaY;
        bool alt;
        float expected;
    };

    // The cases show a wheel delta of 0.25 moving the value by 0.05 and a tenth of that with Alt,
    // with results limited to 0..1: 1.0 + 0.1 stays 1.0, and 0.05 - 0.2 becomes 0.
    for (const auto& c : { Case { 0.5f, 0.25f, false, 0.55f },
                           Case { 0.5f, -0.25f, false, 0.45f },
                           Case { 0.5f, 0.25f, true, 0.505f },
                           Case { 1.0f, 0.5f, false, 1.0f },
                           Case { 0.05f, -1.0f, false, 0.0f } })
    {
        widget->setValue (c.start, false);
        owner.clear();
        auto& counter = RepaintCounter::attachTo (*widget);

        widget->mouseWheelMove (mouseEventAt (*widget, { 5.0f, 5.0f }, c.alt ? altKey : juce::ModifierKeys()), wheelOf (c.deltaY));

        // A wheel move reports only its value, with no begin, press, release or end around it.
        EXPECT_EQ (owner.reports, Reports { "value" });
        EXPECT_NEAR (widget->getValue(), c.expected, 1.0e-6f);
        EXPECT_EQ (owner.values.back(), widget->getValue());
        // A wheel move must ask for exactly one repaint.
        EXPECT_EQ (counter.repaints, 1);
    }
}

TEST_P (ValueWidgetProtocol, EnterAndExitAreReportedAndRepaint)
{
    auto& counter = RepaintCounter::attachTo (*widget);
    widget->mouseEnter (mouseEventAt (*widget, { 1.0f, 1.0f }));
    widget->mouseExit (mouseEventAt (*widget, { 1.0f, 1.0f }));
    EXPECT_EQ (owner.reports, (Reports { "enter", "exit" }));
    EXPECT_EQ (counter.repaints, 2);
}

TEST_P (ValueWidgetProtocol, DisabledWidgetOnlyReportsHover)
{
    juce::Component parent;
    parent.addAndMakeVisible (*widget);

    // The widget counts as disabled whether it or its parent is disabled, since JUCE's isEnabled
    // also checks parents.
    for (auto* disabled : { static_cast<juce::Component*> (widget.get()), &parent })
    {
        widget->setEnabled (true);
        parent.setEnabled (true);
        disabled->setEnabled (false);
        owner.clear();

        widget->mouseEnter (mouseEventAt (*widget, { 1.0f, 1.0f }));
        pressDragRelease (2);
        widget->mouseDoubleClick (mouseEventAt (*widget, { 10.0f, 10.0f }));
        widget->mouseWheelMove (mouseEventAt (*widget, { 5.0f, 5.0f }), wheelOf (1.0f));
        widget->mouseExit (mouseEventAt (*widget, { 1.0f, 1.0f }));

        EXPECT_EQ (owner.reports, (Reports { "enter", "exit" }));
        // None of the presses, drags, double-clicks or wheel moves changed the value.
        EXPECT_EQ (widget->getValue(), 0.5f);
    }
}

TEST_P (ValueWidgetProtocol, ReleaseClosesTheGestureOpenedByItsPress)
{
    widget->mouseDown (mouseEventAt (*widget, { 30.0f, 30.0f }));
    // Disabling between press and release must not leave the gesture open: the release still
    // closes it.
    widget->setEnabled (false);
    widget->mouseUp (mouseEventAt (*widget, { 30.0f, 30.0f }));
    EXPECT_EQ (owner.reports, (Reports { "begin", "press", "release", "end" }));

    // A release whose press found the widget disabled has no gesture to close.
    owner.clear();
    // The press finds the widget disabled, so it opens nothing and the later release reports
    // nothing either.
    widget->mouseDown (mouseEventAt (*widget, { 30.0f, 30.0f }));
    widget->setEnabled (true);
    widget->mouseUp (mouseEventAt (*widget, { 30.0f, 30.0f }));
    EXPECT_TRUE (owner.reports.empty());
}

TEST_P (ValueWidgetProtocol, WithoutCallbackStillMovesAndReportsNothing)
{
    widget->setCallback (nullptr);
    const auto startValue = widget->getValue();

    widget->mouseEnter (mouseEventAt (*widget, { 1.0f, 1.0f }));
    pressDragRelease (2);
    widget->mouseDoubleClick (mouseEventAt (*widget, { 10.0f, 10.0f }));
    widget->mouseWheelMove (mouseEventAt (*widget, { 5.0f, 5.0f }), wheelOf (0.1f));
    widget->mouseExit (mouseEventAt (*widget, { 1.0f, 1.0f }));

    // With no callback the drag still raises the value; only the reports are skipped.
    EXPECT_GT (widget->getValue(), startValue);
    EXPECT_TRUE (owner.reports.empty());
}

INSTANTIATE_TEST_SUITE_P (EachWidget, ValueWidgetProtocol,
                          ::testing::Values (WidgetKind::knob, WidgetKind::fader, WidgetKind::horizontalSlider));

TEST (DragLaws, MoveAndClampTheValue)
{
    struct Case
    {
        const char* name;
        WidgetKind kind;
        int width, height;
        float startValue;
        juce::Point<float> movement;
        bool alt;
        float expected;
    };

    // Knobs move 0.45 of the pixel distance over their size, so 10 pixels on a 66-pixel knob give
    // 4.5 / 66. Faders and sliders move the full distance over their height or width. Sizes below
    // 60 pixels divide by 60, Alt makes each step a tenth, movement across the axis is ignored,
    // and results stay within 0..1.
    const Case cases[] = {
        { "knob 10 down", WidgetKind::knob, 66, 66, 0.5f, { 0.0f, 10.0f }, false, 0.5f - 4.5f / 66.0f },
        { "knob 10 down, Alt", WidgetKind::knob, 66, 66, 0.5f, { 0.0f, 10.0f }, true, 0.5f - 0.45f / 66.0f },
        { "knob 10 up", WidgetKind::knob, 66, 66, 0.5f, { 0.0f, -10.0f }, false, 0.5f + 4.5f / 66.0f },
        { "low knob divides by 60", WidgetKind::knob, 40, 40, 0.5f, { 0.0f, 10.0f }, false, 0.5f - 4.5f / 60.0f },
        { "knob ignores sideways", WidgetKind::knob, 66, 66, 0.5f, { 25.0f, 0.0f }, false, 0.5f },
        { "knob clamps at 1", WidgetKind::knob, 66, 66, 0.9f, { 0.0f, -40.0f }, false, 1.0f },
        { "knob clamps at 0", WidgetKind::knob, 66, 66, 0.1f, { 0.0f, 40.0f }, false, 0.0f },
        { "fader 10 up", WidgetKind::fader, 36, 181, 0.5f, { 0.0f, -10.0f }, false, 0.5f + 10.0f / 181.0f },
        { "fader 10 up, Alt", WidgetKind::fader, 36, 181, 0.5f, { 0.0f, -10.0f }, true, 0.5f + 1.0f / 181.0f },
        { "short fader divides by 60", WidgetKind::fader, 36, 50, 0.5f, { 0.0f, -10.0f }, false, 0.5f + 10.0f / 60.0f },
        { "fader ignores sideways", WidgetKind::fader, 36, 181, 0.5f, { 30.0f, 0.0f }, false, 0.5f },
        { "fader clamps at 0", WidgetKind::fader, 36, 181, 0.1f, { 0.0f, 100.0f }, false, 0.0f },
        { "slider 10 right", WidgetKind::horizontalSlider, 200, 30, 0.5f, { 10.0f, 0.0f }, false, 0.5f + 10.0f / 200.0f },
        { "slider 10 left, Alt", WidgetKind::horizontalSlider, 200, 30, 0.5f, { -10.0f, 0.0f }, true, 0.5f - 1.0f / 200.0f },
        { "narrow slider divides by 60", WidgetKind::horizontalSlider, 30, 30, 0.5f, { 10.0f, 0.0f }, false, 0.5f + 10.0f / 60.0f },
        { "slider ignores vertical", WidgetKind::horizontalSlider, 200, 30, 0.5f, { 0.0f, -20.0f }, false, 0.5f },
        { "slider clamps at 1", WidgetKind::horizontalSlider, 200, 30, 0.9f, { 150.0f, 0.0f }, false, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RecordingCallback owner;
        auto widget = makeWidget (c.kind);
        widget->setSize (c.width, c.height);
        widget->setCallback (&owner);
        widget->setValue (c.startValue, false);
        const auto mods = c.alt ? altKey : juce::ModifierKeys();
        // (15, 15) lies inside even the smallest 30 x 30 widget.
        const juce::Point<float> start (15.0f, 15.0f);

        widget->mouseDown (mouseEventAt (*widget, start, start, mods));
        widget->mouseDrag (mouseEventAt (*widget, start + c.movement, start, mods));

        EXPECT_NEAR (widget->getValue(), c.expected, 1.0e-6f);
        ASSERT_FALSE (owner.values.empty());
        EXPECT_EQ (owner.values.back(), widget->getValue());
    }
}

TEST (DragLaws, EachStepMovesFromTheLastPosition)
{
    QVSlider fader;
    fader.setSize (36, 181);
    const juce::Point<float> start (10.0f, 100.0f);
    fader.mouseDown (mouseEventAt (fader, start));
    fader.mouseDrag (mouseEventAt (fader, { 10.0f, 90.0f }, start));
    fader.mouseDrag (mouseEventAt (fader, { 10.0f, 80.0f }, start));
    // Two drags of 10 pixels, both sent with the same press position, add 20 / 181; measuring from
    // the press each time would give 30 / 181.
    EXPECT_NEAR (fader.getValue(), 0.5f + 20.0f / 181.0f, 1.0e-6f);
}
