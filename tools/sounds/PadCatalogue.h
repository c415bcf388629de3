#pragma once

#include "tools/sounds/PadRecipe.h"

#include <memory>
#include <string>
#include <vector>

// The twelve pads in pad order: the title shown for each, where its takes are stored, how many
// takes it has and how they are made.
struct PadSound
{
    std::string title;
    std::string path; // folder and file stem of its numbered takes
    int takeCount;
    std::unique_ptr<PadRecipe> recipe;
};

namespace PadCatalogue
{
// Each velocity hears about this many takes' widths to either side of it.
constexpr double overlap = 4.0;

std::vector<PadSound> pads();
} // namespace PadCatalogue
