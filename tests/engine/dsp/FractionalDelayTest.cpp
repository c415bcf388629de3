/*
 * Checks FractionalDelay. Resizing gives zeroed frames and clamps the delay to length - 1.
 * setDelay clamps each lane to just under the length, sends NaN to 0, and splits the delay into a
 * fraction and a read position equal to the write index minus the whole part, modulo the length.
 * readInterpolated blends the frame at the read position with the one before it. clear zeroes the
 * frames and resets the write index but keeps the delay.
 */
#include "engine/dsp/FractionalDelay.h"
#include "tests/engine/dsp/Float4Lanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (FractionalDelay, ResizeGivesZeroedFramesAndClampsTheDelay)
{
    FractionalDelay line;
    EXPECT_FALSE (line.hasFrames());

    // A delay set before any frames exist is kept and clamped when resize runs.
    line.setDelay (make4 (2.0f, 100.0f, 7.0f, 7.5f));
    line.resize (8);

    ASSERT_TRUE (line.hasFrames());
    EXPECT_EQ (line.getLength(), 8);
    EXPECT_EQ (line.getWriteIndex(), 0);
    // resize clamps to length - 1, so both 100 and 7.5 become 7.
    EXPECT_EQ (lanesOf (line.getDelay()), (std::array<float, 4> { 2, 7, 7, 7 }));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (lanesOf (line.getFrame (i)), splatLanes (0.0f)) << i;
}

TEST (FractionalDelay, ResizeToTheSameLengthOnlyClearsAndKeepsTheDelay)
{
    FractionalDelay line;
    line.resize (8);
    line.setDelay (splat (7.5f));
    for (int i = 0; i < 3; ++i)
        line.write (splat (1.0f + i));

    line.resize (8);

    EXPECT_EQ (line.getWriteIndex(), 0);
    EXPECT_EQ (lanesOf (line.getDelay()), splatLanes (7.5f));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (lanesOf (line.getFrame (i)), splatLanes (0.0f)) << i;

    // Shrinking clamps the kept delay to the new length - 1.
    line.resize (4);
    EXPECT_EQ (lanesOf (line.getDelay()), splatLanes (3.0f));
}

TEST (FractionalDelay, SetDelayKeepsEveryLaneInsideTheLine)
{
    const float longest = std::nextafter (8.0f, 0.0f);
    const float infinity = std::numeric_limits<float>::infinity();

    FractionalDelay line;
    line.resize (8);
    for (int i = 0; i < 8; ++i)
        line.write (splat (1.0f + i));

    line.setDelay (make4 (20.0f, infinity, std::nanf (""), 7.75f));

    // setDelay allows delays up to just under the length: 20 and infinity become the largest float
    // below 8, and NaN becomes 0.
    EXPECT_EQ (lanesOf (line.getDelay()), (std::array<float, 4> { longest, longest, 0.0f, 7.75f }));
    // After 8 writes the write index has wrapped to 0, so whole delay 7 gives read position (0 -
    // 7) mod 8 = 1, and NaN's delay of 0 gives 0.
    EXPECT_EQ (lanesOf (line.getReadPosition()), (std::array<float, 4> { 1, 1, 0, 1 }));

    // The oldest pair: frame 1 holds the input of 7 ticks ago, frame 0 the one of 8.
    const auto read = lanesOf (line.readInterpolated());
    EXPECT_NEAR (read[0], 1.0f, 1e-6f);
    // A fraction of 0.75 weights the older frame 0 (value 1) by 0.75 and frame 1 (value 2) by
    // 0.25.
    EXPECT_EQ (read[3], 0.25f * 2.0f + 0.75f * 1.0f);
}

TEST (FractionalDelay, SetDelayFloorsAtZeroAndSplitsTheFraction)
{
    FractionalDelay line;
    line.resize (16);

    line.setDelay (splat (-3.0f));
    EXPECT_EQ (lanesOf (line.getDelay()), splatLanes (0.0f));

    line.setDelay (make4 (1.25f, 2.0f, 0.0f, 7.5f));
    // The fraction is the part of the delay below the whole number.
    EXPECT_EQ (lanesOf (line.getFrac()), (std::array<float, 4> { 0.25f, 0, 0, 0.5f }));
    // With write index 0 on a 16-frame line, whole delays 1, 2, 0 and 7 give read positions 15,
    // 14, 0 and 9.
    EXPECT_EQ (lanesOf (line.getReadPosition()), (std::array<float, 4> { 15, 14, 0, 9 }));
}

TEST (FractionalDelay, ReadInterpolatesBetweenTheTwoFramesOfTheDelay)
{
    FractionalDelay line;
    line.resize (8);
    for (float x : { 10.0f, 20.0f, 30.0f })
        line.write (splat (x));

    // Frames 2, 1 and 0 hold the inputs of 1, 2 and 3 ticks ago.
    line.setDelay (make4 (1.0f, 1.5f, 2.25f, 3.0f));
    // Write index 3: delay 1 reads frame 2 (30); 1.5 blends frames 2 and 1 (25); 2.25 goes from
    // frame 1 toward frame 0 by 0.25 (17.5); 3 reads frame 0 (10).
    EXPECT_EQ (lanesOf (line.readInterpolated()), (std::array<float, 4> { 30, 25, 17.5f, 10 }));
}

TEST (FractionalDelay, ClearSilencesAndReappliesTheDelay)
{
    FractionalDelay line;
    line.resize (8);
    line.setDelay (splat (2.0f));
    for (int i = 0; i < 5; ++i)
        line.write (splat (1.0f));

    line.clear();

    EXPECT_EQ (line.getWriteIndex(), 0);
    // The read position is recomputed from the kept delay of 2: (0 - 2) mod 8 = 6.
    EXPECT_EQ (lanesOf (line.getReadPosition()), splatLanes (6.0f));
    EXPECT_EQ (lanesOf (line.readInterpolated()), splatLanes (0.0f));
}
