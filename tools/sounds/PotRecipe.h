#pragma once

#include "tools/sounds/PadRecipe.h"

// A clay flower pot struck by a finger: a hollow, pitched tonk with the air inside resonating.
class PotRecipe : public PadRecipe
{
public:
    Take perform (double strength, RandomSource& random) const override;
};
