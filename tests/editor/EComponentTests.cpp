/*
 * Checks EComponent's value and refresh rules against a RecordingCallback owner, and checks the
 * fallback answers of a plain QVUICallback. The BoundWidget fixture gives each test a 40 by 40
 * widget bound to parameter 3 and to the recorder. That lets refresh pull the owner's value and
 * report back under index 3. RepaintCounter is attached just before the calls under test, so each
 * repaint expectation counts only those calls.
 */
#include "RecordingCallback.h"
#include "RepaintCounter.h"

#include <gtest/gtest.h>

namespace
{
struct BoundWidget : public ::testing::Test
{
    BoundWidget()
    {
        widget.setSize (40, 40);
        // Index 3 is the value the owner's lastIndex must show after a refresh that notifies.
        widget.setParameterIndex (3);
        widget.setCallback (&owner);
    }

    RecordingCallback owner;
    EComponent widget;
};
} // namespace

// The base callback answers for any index, even a negative one: names are PAR followed by the
// index, the value text is fixed, and defaults and values are zero.
TEST (QVUICallbackDefaults, NameTextAndValues)
{
    QVUICallback callback;
    EXPECT_EQ (callback.getParameterName (7), "PAR7");
    EXPECT_EQ (callback.getParameterName (-4), "PAR-4");
    EXPECT_EQ (callback.getValueText (0), "strVal");
    EXPECT_EQ (callback.getValueText (55), "strVal");
    EXPECT_EQ (callback.getDefaultValue (2), 0.0f);
    EXPECT_EQ (callback.getValue (2), 0.0f);
}

TEST (EComponentState, StartsUnboundAtZero)
{
    EComponent widget;
    EXPECT_EQ (widget.callback, nullptr);
    EXPECT_EQ (widget.getValue(), 0.0f);
    EXPECT_EQ (widget.getParameterIndex(), -1);
}

TEST_F (BoundWidget, RefreshWithUnchangedValueDoesNothing)
{
    // The widget already holds the owner's value, so refresh finds nothing to take: it returns
    // false, repaints nothing and reports nothing.
    widget.setValue (0.4f, false);
    owner.ownerValue = 0.4f;
    auto& counter = RepaintCounter::attachTo (widget);

    EXPECT_FALSE (widget.refresh (true));
    EXPECT_EQ (counter.repaints, 0);
    EXPECT_TRUE (owner.reports.empty());
}

TEST_F (BoundWidget, RefreshTakesTheOwnersValue)
{
    struct Case
    {
        bool notify;
        std::vector<std::string> expectedReports;
    };

    // Both cases start at 0.1 against an owner at 0.8. The return value and the single repaint are
    // the same in both; notify decides only whether the owner hears a value report.
    for (const auto& c : { Case { false, {} }, Case { true, { "value" } } })
    {
        widget.setValue (0.1f, false);
        owner.clear();
        owner.ownerValue = 0.8f;
        // The counter is attached after the setValue reset, which passes false and so does not
        // repaint, so the count holds only the refresh's repaint.
        auto& counter = RepaintCounter::attachTo (widget);

        EXPECT_TRUE (widget.refresh (c.notify));
        EXPECT_EQ (widget.getValue(), 0.8f);
        EXPECT_EQ (counter.repaints, 1);
        EXPECT_EQ (owner.reports, c.expectedReports);

        if (c.notify)
        {
            EXPECT_EQ (owner.values.back(), 0.8f);
            EXPECT_EQ (owner.lastIndex, 3);
        }
    }
}

// With no callback there is no owner value to take, so refresh returns false even with notify set,
// and the value stays at 0.3.
TEST (EComponentState, RefreshWithoutCallbackChangesNothing)
{
    EComponent widget;
    widget.setValue (0.3f, false);
    EXPECT_FALSE (widget.refresh (true));
    EXPECT_EQ (widget.getValue(), 0.3f);
}

TEST_F (BoundWidget, SetValueRepaintsOnlyWhenAsked)
{
    auto& counter = RepaintCounter::attachTo (widget);

    // The second call repeats the same 0.2 with repaint requested and still repaints, so the
    // repaint follows the flag, not a change of value.
    widget.setValue (0.2f, false);
    EXPECT_EQ (counter.repaints, 0);
    widget.setValue (0.2f, true);
    EXPECT_EQ (counter.repaints, 1);
    // setCurrentValue also repaints, and its value is read back through getCurrentValue.
    widget.setCurrentValue (0, 0.6f);
    EXPECT_EQ (counter.repaints, 2);
    EXPECT_EQ (widget.getCurrentValue(), 0.6f);
}
