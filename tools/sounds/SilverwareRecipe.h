#pragma once

#include "tools/sounds/PadRecipe.h"

// Cutlery clinking: a few impacts between forks and spoons, each ringing on.
class SilverwareRecipe : public PadRecipe
{
public:
    Take perform (double strength, RandomSource& random) const override;
};
