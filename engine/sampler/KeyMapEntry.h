#pragma once

#include "engine/sampler/PlatformRandom.h"

#include <cstdint>

class SampleSource;

// The samples of one keyset slot, per velocity, and the rule that picks one at each note:
// in turn (sequential) or at random without repeating the previous pick of that velocity.
class KeyMapEntry
{
public:
    static constexpr int numVelocities = 128;
    static constexpr int maxSlots = 16;
    static constexpr std::int32_t sequential = 0;
    static constexpr std::int32_t random = 1;

    // Sequential when 0, random otherwise.
    std::int32_t playMode = random;
    std::int32_t lastPick[numVelocities] = {};
    const SampleSource* slots[numVelocities][maxSlots] = {};
    std::int32_t slotCount[numVelocities] = {};

    void reset() noexcept;

    // Adds the source to one velocity; a velocity that already holds maxSlots keeps them.
    void addSource (int velocity, const SampleSource* source) noexcept;

    // Runs on the audio thread. Null when the velocity (0 .. 127) holds nothing. The random
    // draw comes from the process-wide sequence unless a test hands in its own.
    const SampleSource* pickSample (int velocity, int (*nextRandom)() = PlatformRandom::next) noexcept
    {
        if (velocity < 0 || velocity >= numVelocities)
            return nullptr;

        const std::int32_t n = slotCount[velocity];
        if (n == 0)
            return nullptr;

        std::int32_t pick;
        if (playMode == sequential)
        {
            pick = (lastPick[velocity] + 1) % n;
        }
        else
        {
            const std::int32_t r = nextRandom() % n;
            pick = r == lastPick[velocity] ? (r + 1) % n : r;
        }

        lastPick[velocity] = pick;
        return slots[velocity][pick];
    }
};
