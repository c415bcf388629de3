#pragma once

#include "tools/sounds/PadRecipe.h"

// A hand clap: a few bursts of noise as the palms meet, then a short diffuse tail.
class HandClapRecipe : public PadRecipe
{
public:
    Take perform (double strength, RandomSource& random) const override;
};
