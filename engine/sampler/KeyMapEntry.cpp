/*
 * Empties a key-map entry and fills its per-velocity slots, ignoring sources for out-of-range
 * velocities or for velocities that are already full.
 */
#include "engine/sampler/KeyMapEntry.h"

#include <algorithm>
#include <iterator>

void KeyMapEntry::reset() noexcept
{
    playMode = random;
    // With lastPick at 0, sequential play over three slots starts at slot 1.
    std::fill (std::begin (lastPick), std::end (lastPick), 0);
    std::fill (&slots[0][0], &slots[0][0] + numVelocities * maxSlots, nullptr);
    std::fill (std::begin (slotCount), std::end (slotCount), 0);
}

void KeyMapEntry::addSource (int velocity, const SampleSource* source) noexcept
{
    if (velocity < 0 || velocity >= numVelocities || slotCount[velocity] >= maxSlots)
        return;
    slots[velocity][slotCount[velocity]++] = source;
}
