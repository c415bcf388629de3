#pragma once

#include "tools/sounds/PadRecipe.h"

// A key ring shaken once: a cluster of small bright metal impacts.
class CarKeysRecipe : public PadRecipe
{
public:
    Take perform (double strength, RandomSource& random) const override;
};
