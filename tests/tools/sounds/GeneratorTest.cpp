/*
 * Rebuilds one pad's takes with KitGenerator and requires them to match the embedded takes value
 * for value. It also checks the generator's numbered take file names.
 */
#include "EmbeddedKit.h"

#include "tools/sounds/KitGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

// The embedded takes are exactly what the generator makes: a rebuild reproduces them.
TEST (InstrumentKit, GeneratorRemakesTheEmbeddedTakes)
{
    const auto catalogue = PadCatalogue::pads();
    const auto& kit = EmbeddedKit::get();
    // Pad indices must agree between the catalogue and the kit before one pad is compared.
    ASSERT_EQ (kit.pads.size(), catalogue.size());

    const int pad = 1; // one of the quickest to make
    const auto made = KitGenerator::padTakes (catalogue[pad], pad);
    const auto& embedded = kit.pads[pad].takes;
    ASSERT_EQ (made.size(), embedded.size());
    for (size_t k = 0; k < made.size(); ++k)
    {
        ASSERT_EQ (made[k].channels, embedded[k].channels);
        ASSERT_EQ ((int) made[k].interleaved.size(), embedded[k].frames() * embedded[k].channels);
        for (size_t i = 0; i < made[k].interleaved.size(); ++i)
        {
            // Interleaved index i maps to channel i % channels and frame i / channels: in stereo,
            // i = 5 is channel 1 of frame 2.
            const auto stored = embedded[k].channelData[i % (size_t) made[k].channels][i / (size_t) made[k].channels];
            // Each stored float is scaled back by 32767 and rounded, and the result must equal the
            // generator's integer exactly.
            ASSERT_EQ (made[k].interleaved[i], (int) std::lround (stored * 32767.0f)) << "take " << k + 1 << ", value " << i;
        }
    }
}

TEST (InstrumentKit, TakeFilesFollowTheNumberedScheme)
{
    EXPECT_EQ (KitGenerator::takeFileName ("SOFA/S_SOFA", 1), "S_SOFA01.mpk");
    EXPECT_EQ (KitGenerator::takeFileName ("SOFA/S_SOFA", 9), "S_SOFA09.mpk");
    EXPECT_EQ (KitGenerator::takeFileName ("SOFA/S_SOFA", 10), "S_SOFA10.mpk");
    // A path without a directory keeps its whole name as the stem.
    EXPECT_EQ (KitGenerator::takeFileName ("S_X", 2), "S_X02.mpk");
}
