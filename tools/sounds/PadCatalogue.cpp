/*
 * Lists the pads in pad order, each with its title, storage path, take count and a newly allocated
 * recipe. The order of the push_back calls is the pad order. Each call to pads builds a fresh list
 * with fresh recipe objects.
 */
#include "tools/sounds/PadCatalogue.h"

#include "tools/sounds/BigBoxRecipe.h"
#include "tools/sounds/CarKeysRecipe.h"
#include "tools/sounds/FingerSnapRecipe.h"
#include "tools/sounds/FloorStompRecipe.h"
#include "tools/sounds/HandClapRecipe.h"
#include "tools/sounds/PaperScratchRecipe.h"
#include "tools/sounds/PotRecipe.h"
#include "tools/sounds/SilverwareRecipe.h"
#include "tools/sounds/SnusdosaRecipe.h"
#include "tools/sounds/SofaSlapRecipe.h"
#include "tools/sounds/StickOnEdgeRecipe.h"
#include "tools/sounds/ToyDrumRecipe.h"

namespace
{
// Makes one catalogue entry. The recipe type is chosen at compile time and owned by the entry
// through its unique_ptr, so a PadSound can be moved but not copied.
template <typename Recipe>
PadSound pad (const char* title, const char* path, int takeCount)
{
    return { title, path, takeCount, std::make_unique<Recipe>() };
}
} // namespace

std::vector<PadSound> PadCatalogue::pads()
{
    std::vector<PadSound> list;
    // There are twelve entries, one per pad. Each path gives the folder and the file stem that the
    // pad's numbered takes are stored under.
    list.push_back (pad<SofaSlapRecipe> ("SOFA SLAP", "SOFA/S_SOFA", 18));
    list.push_back (pad<StickOnEdgeRecipe> ("STICK ON EDGE", "STICK/S_STICK", 18));
    list.push_back (pad<SnusdosaRecipe> ("SNUSDOSA", "SNUSDOSA/S_SNUS", 16));
    list.push_back (pad<FingerSnapRecipe> ("FINGER SNAP", "SNAP/S_SNAP", 20));
    list.push_back (pad<HandClapRecipe> ("HAND CLAP", "CLAP/S_CLAP", 20));
    list.push_back (pad<PotRecipe> ("POT", "POT/S_POT", 16));
    list.push_back (pad<PaperScratchRecipe> ("PAPER SCRATCH", "PAPER/S_PAPER", 16));
    list.push_back (pad<ToyDrumRecipe> ("TOY DRUM", "TOYDRUM/S_TOYDRUM", 16));
    list.push_back (pad<CarKeysRecipe> ("CAR KEYS", "KEYS/S_KEYS", 16));
    list.push_back (pad<SilverwareRecipe> ("SILVERWARE", "SILVER/S_SILVER", 16));
    list.push_back (pad<BigBoxRecipe> ("BIG BOX", "BIGBOX/S_BIGBOX", 16));
    list.push_back (pad<FloorStompRecipe> ("FLOOR STOMP", "STOMP/S_STOMP", 16));
    return list;
}
