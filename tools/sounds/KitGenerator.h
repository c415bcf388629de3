#pragma once

#include "tools/sounds/PadCatalogue.h"

#include <cstdint>
#include <string>
#include <vector>

// One stored take: interleaved 16-bit frames.
struct FinishedTake
{
    int channels;
    std::vector<std::int16_t> interleaved;
};

// Performs every take of every pad and packs them, with the description, into the archive.
namespace KitGenerator
{
// The quietest take's peak lies this far below the loudest one's.
// The engine's velocity curve adds its own range on top.
constexpr double levelRangeDecibels = 12.0;
constexpr double loudestPeakDecibels = -0.5;

// A performance that sounds too much like an earlier take of its pad is played again, as a
// drummer would, so that repeated notes never sound machine-made: no two takes correlate
// above this, even shifted by up to a millisecond against each other.
constexpr double mostAlike = 0.9;
constexpr int alikeLagFrames = 44;
constexpr int attemptsPerTake = 8;
constexpr int reorderingRounds = 4;

// The pad's takes, softest first: ordered by brightness, their levels rising with it, as an
// object sounds both louder and brighter the harder it is struck.
std::vector<FinishedTake> padTakes (const PadSound& pad, int padIndex);

// The archive name of take number (1, 2, ...) of a pad stored under path.
std::string takeFileName (const std::string& path, int number);

std::vector<std::uint8_t> archive();
} // namespace KitGenerator
