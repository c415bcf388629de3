#pragma once

#include "tools/sounds/PadRecipe.h"

// A small toy drum: a pitched head whose pitch falls after the strike, with a thin buzz.
class ToyDrumRecipe : public PadRecipe
{
public:
    Take perform (double strength, RandomSource& random) const override;
};
