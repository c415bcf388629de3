/*
 * Checks how a key map entry stores sample sources per velocity and picks one, in sequential or
 * random play, and how the sampler fills and clears its per-key entries. ThreeSources fills one
 * entry at a single velocity and maps each pick back to a slot index. cannedRandom feeds scripted
 * draws so that a random pick can be traced step by step. The sampler tests call
 * assignVelocityRange, setPlayMode and clearKeyMap, then read the entry's slot counts and play
 * mode directly.
 */
#include "engine/sampler/KeyMapEntry.h"
#include "engine/sampler/PlatformRandom.h"
#include "engine/sampler/QVSampler.h"
#include "engine/sampler/SampleSource.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
struct ThreeSources
{
    // Four sources leave room for the four-slot case, while the default fills only three; sources
    // past count are never added to the entry.
    SampleSource sources[4];
    KeyMapEntry entry;

    // Every source goes in at the same velocity, so only that velocity has slots.
    explicit ThreeSources (int count = 3, int velocity = 64)
    {
        for (int s = 0; s < count; ++s)
            entry.addSource (velocity, &sources[s]);
    }

    // Maps the picked pointer back to its index in sources, and gives -1 when the entry picked
    // nothing or picked a source outside this array. random defaults to the shared platform
    // generator.
    int pickIndex (int velocity, int (*random)() = PlatformRandom::next)
    {
        const auto* picked = entry.pickSample (velocity, random);
        for (int s = 0; s < 4; ++s)
            if (picked == &sources[s])
                return s;
        return -1;
    }
};

// Scripted draws shared by every test that passes cannedRandom. A test sets both cannedValues and
// nextCanned before picking, and supplies at least one value per draw.
std::vector<int> cannedValues;
size_t nextCanned = 0;
int cannedRandom()
{
    return cannedValues[nextCanned++];
}
} // namespace

// Pins the exact outputs from state 1. advance moves the given state on, so successive calls on
// one state yield the sequence.
TEST (PlatformRandom, FollowsTheClassicSequenceFromStateOne)
{
    std::uint32_t state = 1;
    for (int expected : { 41, 18467, 6334, 26500, 19169, 15724 })
        EXPECT_EQ (PlatformRandom::advance (state), expected);
}

TEST (PlatformRandom, SharedSequenceStaysInRange)
{
    for (int i = 0; i < 1000; ++i)
    {
        const int value = PlatformRandom::next();
        ASSERT_GE (value, 0);
        ASSERT_LE (value, PlatformRandom::maxValue);
    }
}

TEST (KeyMapEntry, SequentialPlayRotatesFromSlotOne)
{
    ThreeSources map;
    map.entry.playMode = KeyMapEntry::sequential;
    // The first pick is slot 1, not 0, and the rotation then wraps through the three filled slots.
    for (int expected : { 1, 2, 0, 1, 2, 0, 1 })
        EXPECT_EQ (map.pickIndex (64), expected);
}

TEST (KeyMapEntry, EachVelocityKeepsItsOwnRotation)
{
    SampleSource a, b;
    KeyMapEntry entry;
    entry.playMode = KeyMapEntry::sequential;
    for (int v : { 10, 11 })
    {
        entry.addSource (v, &a);
        entry.addSource (v, &b);
    }
    // Velocities 10 and 11 hold the same two sources but rotate separately. After two picks at 10,
    // the first pick at 11 is still slot 1.
    EXPECT_EQ (entry.pickSample (10), &b);
    EXPECT_EQ (entry.pickSample (10), &a);
    EXPECT_EQ (entry.pickSample (11), &b);
}

TEST (KeyMapEntry, RandomPlayWithOneSourceAlwaysReturnsIt)
{
    ThreeSources map (1);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (map.pickIndex (64), 0);
}

TEST (KeyMapEntry, RandomPlayWithTwoSourcesAlternates)
{
    // With two slots, a draw that differs from the last pick is used, and a draw that matches it
    // moves to the other slot. So consecutive picks never repeat.
    ThreeSources map (2);
    int previous = map.pickIndex (64);
    for (int i = 0; i < 50; ++i)
    {
        const int pick = map.pickIndex (64);
        EXPECT_NE (pick, previous);
        previous = pick;
    }
}

TEST (KeyMapEntry, RandomPickEqualToTheLastOneMovesToTheNextSlotWrapping)
{
    ThreeSources map (4);
    // Draws (mod 4) against the last pick, which starts at 0.
    cannedValues = { 0, 5, 3, 7, 2 };
    nextCanned = 0;
    // Traced: the draws mod 4 are 0, 1, 3, 3, 2. Draw 0 equals the last pick 0, so slot 1; draw 1
    // equals 1, so slot 2; draw 3 is new, so slot 3; draw 3 equals 3 and wraps to 0; draw 2 is
    // taken as drawn.
    for (int expected : { 1, 2, 3, 0, 2 })
        EXPECT_EQ (map.pickIndex (64, cannedRandom), expected);
}

TEST (KeyMapEntry, VelocityWithoutSourcesOrOutsideTheMapPicksNothing)
{
    ThreeSources map;
    // Only velocity 64 was filled, so its neighbours 63 and 65 are empty. -1, 128 and 255 lie
    // outside the 0 to 127 map and must also give null.
    for (int velocity : { 0, 63, 65, 127, 128, 255, -1 })
        EXPECT_EQ (map.entry.pickSample (velocity), nullptr) << velocity;
}

TEST (KeyMapEntry, SixteenSlotsPerVelocityAreKept)
{
    SampleSource sources[17];
    KeyMapEntry entry;
    for (auto& s : sources)
        entry.addSource (5, &s);
    // The 17th add is dropped rather than overwriting a slot, and velocity 6 is left untouched.
    EXPECT_EQ (entry.slotCount[5], 16);
    EXPECT_EQ (entry.slots[5][15], &sources[15]);
    EXPECT_EQ (entry.slotCount[6], 0);
}

TEST (QVSamplerKeyMap, AssignVelocityRangeCoversExactlyItsRange)
{
    struct Case
    {
        int low, high;
        std::set<int> covered;
    };
    // A reversed range covers nothing, and ends outside 0 to 127 are clamped to it: -3 to 1 covers
    // only 0 and 1.
    const Case cases[] = {
        { 20, 10, {} },
        { 127, 127, { 127 } },
        { 0, 2, { 0, 1, 2 } },
        { -3, 1, { 0, 1 } },
        { 126, 300, { 126, 127 } },
    };
    for (const auto& c : cases)
    {
        QVSampler sampler;
        SampleSource source;
        sampler.assignVelocityRange (3, &source, c.low, c.high);
        for (int v = 0; v < 128; ++v)
            EXPECT_EQ (sampler.keyMap[3].slotCount[v], c.covered.count (v) ? 1 : 0) << c.low << ".." << c.high << " at " << v;
    }
}

TEST (QVSamplerKeyMap, KeysOutsideTheMapAreIgnored)
{
    QVSampler sampler;
    SampleSource source;
    // Keys -1 and 128 lie outside the key map, so these calls must change no entry. Every key is
    // then checked at velocity 64, which lies inside the range passed.
    sampler.assignVelocityRange (-1, &source, 0, 127);
    sampler.assignVelocityRange (128, &source, 0, 127);
    sampler.setPlayMode (128, KeyMapEntry::sequential);
    for (int key = 0; key < QVSampler::numKeysets; ++key)
        EXPECT_EQ (sampler.keyMap[key].slotCount[64], 0);
}

TEST (QVSamplerKeyMap, ClearKeyMapDropsSourcesAndRestoresRandomPlay)
{
    QVSampler sampler;
    const auto file = std::vector<std::uint8_t> { 'v', 'm', 'v', 'q', 2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 1, 0x10, 0xb8, 0x14 };
    const auto* source = sampler.addPackedSample (file.data(), (std::uint32_t) file.size());
    ASSERT_NE (source, nullptr);
    sampler.assignVelocityRange (0, source, 0, 127);
    // Sequential mode is set here so the last check can show that clearing restores random play.
    sampler.setPlayMode (0, KeyMapEntry::sequential);

    sampler.clearKeyMap();
    EXPECT_TRUE (sampler.samples.empty());
    EXPECT_EQ (sampler.keyMap[0].slotCount[100], 0);
    EXPECT_EQ (sampler.keyMap[0].playMode, KeyMapEntry::random);
}
