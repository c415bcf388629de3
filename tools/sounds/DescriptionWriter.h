#pragma once

#include "tools/sounds/PadCatalogue.h"

#include <string>
#include <vector>

// Writes "instrument.json": one keyset per pad, its slot being the pad index, its takes found
// by the numbered-file scheme, played in random order.
namespace DescriptionWriter
{
std::string write (const std::vector<PadSound>& pads);
} // namespace DescriptionWriter
