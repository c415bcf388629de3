/*
 * Tests clearing several delay lines with a budget of frames per call. Lines are cleared in the
 * order they were added, and a line with no frames is passed over. The test fixture's lines hold 5
 * + 7 = 12 frames in all, so the budget table can count zero frames after each slice. After a line
 * is cleared it is rewound to write index 0 and keeps its delay.
 */
#include "engine/dsp/SlicedLineClear.h"
#include "tests/engine/dsp/Float4Lanes.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace
{
// Lines of 5, 3 (unsized) and 7 frames, filled with ones and written part way.
struct ThreeLines
{
    std::array<FractionalDelay, 3> lines;
    SlicedLineClear clearer;

    ThreeLines()
    {
        // lines[1] stays unsized, yet it is still added below, so the clearer must skip it.
        lines[0].resize (5);
        lines[2].resize (7);
        for (auto& line : lines)
        {
            clearer.addLine (line);
            if (line.hasFrames())
            {
                line.setDelay (splat (2.5f));
                // Nine writes exceed both lengths, so every frame becomes nonzero and the zero
                // count starts at 0.
                for (int i = 0; i < 9; ++i)
                    line.write (splat (1.0f));
            }
        }
    }

    // A frame counts only if all four lanes are zero. The hasFrames test keeps the loop off the
    // unsized line.
    int zeroFrames() const
    {
        int count = 0;
        for (const auto& line : lines)
            for (int i = 0; i < line.getLength() && line.hasFrames(); ++i)
                count += lanesOf (line.getFrame (i)) == splatLanes (0.0f) ? 1 : 0;
        return count;
    }
};
} // namespace

TEST (SlicedLineClear, EachSliceZeroesItsBudgetInLineOrder)
{
    struct Case
    {
        long long budget;
        std::array<int, 4> zeroAfterSlice; // frames zero after each of the first four slices
        int slicesToFinish;
    };
    const Case table[] = {
        { 1, { 1, 2, 3, 4 }, 12 },
        { 4, { 4, 8, 12, 12 }, 3 },
        { 5, { 5, 10, 12, 12 }, 3 },
        { 12, { 12, 12, 12, 12 }, 1 },
        { std::numeric_limits<long long>::max(), { 12, 12, 12, 12 }, 1 },
    };

    for (const auto& c : table)
    {
        SCOPED_TRACE (c.budget);
        ThreeLines set;
        EXPECT_FALSE (set.clearer.isRunning());
        set.clearer.start();

        int slices = 0;
        bool done = false;
        while (! done)
        {
            done = set.clearer.advance (c.budget);
            // isRunning goes false on the very call that reports done.
            EXPECT_EQ (set.clearer.isRunning(), ! done);
            if (slices < 4)
            {
                EXPECT_EQ (set.zeroFrames(), c.zeroAfterSlice[(size_t) slices]) << "slice " << slices;
            }
            ++slices;
        }
        EXPECT_EQ (slices, c.slicesToFinish);
    }
}

TEST (SlicedLineClear, AClearedLineIsRewoundWithItsDelay)
{
    ThreeLines set;
    set.clearer.start();
    // A zero budget clears nothing and does not finish.
    EXPECT_FALSE (set.clearer.advance (0));
    EXPECT_EQ (set.zeroFrames(), 0);

    ASSERT_TRUE (set.clearer.advance (12));
    for (const auto* line : { &set.lines[0], &set.lines[2] })
    {
        // A fresh line of the same length and delay gives the read position a rewound line must
        // have.
        FractionalDelay reference;
        reference.resize (line->getLength());
        reference.setDelay (splat (2.5f));

        EXPECT_EQ (line->getWriteIndex(), 0);
        EXPECT_EQ (lanesOf (line->getDelay()), splatLanes (2.5f));
        EXPECT_EQ (lanesOf (line->getReadPosition()), lanesOf (reference.getReadPosition()));
    }
}
