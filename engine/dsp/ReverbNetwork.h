#pragma once

#include "engine/dsp/Float4Ops.h"

// One reverb type's delay network converted to samples for one sample rate: early-reflection
// taps (two halves of entries, four lane taps each), the diffuser, the combs of both sides and
// the modulated delays. Owns its 16-byte aligned tables and is never copied.
struct ReverbNetwork
{
    static constexpr int typeCount = 3;

    ReverbNetwork() noexcept = default;
    ~ReverbNetwork();

    ReverbNetwork (const ReverbNetwork&) = delete;
    ReverbNetwork& operator= (const ReverbNetwork&) = delete;

    // Fills the tables of a type (0..2) for a rate in every lane, replacing any held before.
    // Returns false, holding no tables, when the memory cannot be allocated.
    bool build (int type, Float4 rate);

    // Frees the tables; harmless when none are held.
    void release() noexcept;

    bool hasTables() const noexcept { return earlyTimes != nullptr; }

    // 2h entries: 0..h-1 the first half, h..2h-1 the second half.
    unsigned earlyEntryCount = 0;
    Float4* earlyTimes = nullptr;
    Float4* earlyGains = nullptr;
    Float4* earlyLevelOffsets = nullptr;

    Float4 diffuserTimes {};
    Float4 diffuserGains {};

    // 2p entries: 0..p-1 the left combs, p..2p-1 the right combs.
    unsigned combCount = 0;
    Float4* combTimes = nullptr;
    Float4 combGain {};

    Float4 modulatedTimes {};
};
