/*
 * Checks the embedded instrument's description and size. It needs twelve pads in padTitles order
 * with MIDI keys 0 to 11 and no playmode, each with at least sixteen mono or stereo takes. In the
 * sampler's key map, each velocity of each pad must hold four to nine takes, and the archive must
 * stay under 8 MiB.
 */
#include "EmbeddedKit.h"

#include "engine/sampler/InstrumentBuilder.h"
#include "engine/sampler/QVSampler.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// The index is the pad number, and the same index is expected as the pad's midi key.
const char* const padTitles[] = { "SOFA SLAP", "STICK ON EDGE", "SNUSDOSA", "FINGER SNAP",
                                  "HAND CLAP", "POT", "PAPER SCRATCH", "TOY DRUM",
                                  "CAR KEYS", "SILVERWARE", "BIG BOX", "FLOOR STOMP" };
} // namespace

TEST (InstrumentKit, DescribesTwelvePadsInPadOrderWithSixteenTakesOrMore)
{
    const auto& kit = EmbeddedKit::get();
    ASSERT_EQ (kit.pads.size(), 12u);
    for (int pad = 0; pad < 12; ++pad)
    {
        const auto& keyset = kit.pads[(size_t) pad];
        EXPECT_EQ (keyset.title, padTitles[pad]);
        EXPECT_EQ (keyset.midiKey, pad);
        EXPECT_FALSE (keyset.hasPlayMode) << keyset.title << " must play its takes at random";
        EXPECT_GE (keyset.takes.size(), 16u) << keyset.title;
        for (const auto& take : keyset.takes)
            EXPECT_TRUE (take.channels == 1 || take.channels == 2) << keyset.title;
    }
}

// Counted in the key map the engine's own builder fills from the embedded archive.
TEST (InstrumentKit, EveryVelocityOfEveryPadHoldsFourToNineTakes)
{
    QVSampler sampler;
    InstrumentBuilder builder (sampler);
    // Building fills sampler.keyMap from the embedded archive; twelve results are required before
    // the key map is read.
    ASSERT_EQ (builder.build ({}).size(), 12u);

    for (int pad = 0; pad < 12; ++pad)
    {
        const auto& counts = sampler.keyMap[pad].slotCount;
        // minmax_element over all slot counts of the pad's key entry, so the fewest and the most
        // must both lie in 4..9.
        const auto [fewest, most] = std::minmax_element (std::begin (counts), std::end (counts));
        EXPECT_GE (*fewest, 4) << padTitles[pad];
        EXPECT_LE (*most, 9) << padTitles[pad];
    }
}

TEST (InstrumentKit, ArchiveStaysUnderEightMegabytes)
{
    // 8 * 1024 * 1024 = 8,388,608 bytes.
    EXPECT_LT (EmbeddedKit::get().archiveBytes, 8 * 1024 * 1024);
}
