#include "editor/ScopeTrail.h"

#include "engine/dsp/Float4Ops.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Frame
{
    float left;
    float right;
};

Frame frameAt (const ScopeTrail& trail, int slot)
{
    alignas (16) float lanes[4];
    _mm_store_ps (lanes, trail.frames()[slot].v);
    EXPECT_EQ (lanes[2], 0.0f);
    EXPECT_EQ (lanes[3], 0.0f);
    return { lanes[0], lanes[1] };
}

// value faded once for each tick it has been shown, the way the trail fades it.
float faded (float value, int ticks)
{
    for (int i = 0; i < ticks; ++i)
        value *= ScopeTrail::fadePerTick;

    return value;
}

// A ring written the way the audio thread writes it: the pair, then the block that wrote it.
struct ScopeTrailTest : ::testing::Test
{
    void write (int slot, Frame frame, juce::uint32 block)
    {
        auto& entry = ring[(size_t) slot];
        entry.left.store (frame.left);
        entry.right.store (frame.right);
        entry.block.store (block);
    }

    void expectSlot (int slot, Frame written, int ticksShown)
    {
        SCOPED_TRACE ("slot " + std::to_string (slot) + ", shown for " + std::to_string (ticksShown) + " ticks");
        const auto frame = frameAt (trail, slot);
        EXPECT_EQ (frame.left, faded (written.left, ticksShown));
        EXPECT_EQ (frame.right, faded (written.right, ticksShown));
    }

    std::vector<PlimAudioProcessor::ScopeFrame> ring = std::vector<PlimAudioProcessor::ScopeFrame> (ScopeTrail::frameCount);
    ScopeTrail trail;
};
} // namespace

TEST_F (ScopeTrailTest, ANewFrameShowsFadedOnceAndFadesOnEveryTickAfter)
{
    const Frame loud { 0.5f, -0.25f };
    const Frame quiet { -0.01f, 0.02f };
    write (0, loud, 1);
    write (255, quiet, 1);

    for (int ticks = 1; ticks <= 40; ++ticks)
    {
        trail.take (ring.data());
        expectSlot (0, loud, ticks);
        expectSlot (255, quiet, ticks);
        expectSlot (128, { 0.0f, 0.0f }, ticks);
    }
}

// Only a frame a later block wrote replaces its slot; the block number, not the value, tells
// them apart, so a block that writes the very same samples again still shows them fresh.
TEST_F (ScopeTrailTest, OnlyFramesOfALaterBlockReplaceTheirSlots)
{
    const Frame first { 0.4f, 0.3f };
    const Frame second { -0.2f, 0.1f };

    for (int slot = 0; slot < ScopeTrail::frameCount; ++slot)
        write (slot, first, 7);

    trail.take (ring.data());
    trail.take (ring.data());

    write (10, second, 8);
    write (11, first, 8);
    trail.take (ring.data());

    expectSlot (10, second, 1);
    expectSlot (11, first, 1);
    expectSlot (12, first, 3);
    expectSlot (9, first, 3);
}
