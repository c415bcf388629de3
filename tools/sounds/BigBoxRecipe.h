#pragma once

#include "tools/sounds/PadRecipe.h"

// A large cardboard box hit: a boomy low thump with the papery resonance of its panels.
class BigBoxRecipe : public PadRecipe
{
public:
    Take perform (double strength, RandomSource& random) const override;
};
