#pragma once

#include "tools/sounds/PadRecipe.h"

// A drumstick on a table edge: a sharp click and a short, dry wooden knock.
class StickOnEdgeRecipe : public PadRecipe
{
public:
    Take perform (double strength, RandomSource& random) const override;
};
