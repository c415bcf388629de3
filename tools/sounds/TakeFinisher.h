#pragma once

#include "tools/sounds/Take.h"

#include <cstdint>
#include <vector>

// Turns a take into stored 16-bit frames: cut where its tail has died away, faded over its
// last milliseconds, freed of any offset and scaled so its peak sits at the given level.
namespace TakeFinisher
{
// A take ends one fade after its last sample at this level relative to its peak, so its
// last milliseconds lie wholly below it and fade on from there.
constexpr double tailFloorDecibels = -60.0;
constexpr double fadeSeconds = 0.02;

// Cuts, fades and centres the take; its level is left as it was.
Take shape (Take take);

// The take scaled so that its peak sits at peakDecibels, as interleaved frames.
std::vector<std::int16_t> quantise (const Take& take, double peakDecibels);
} // namespace TakeFinisher
