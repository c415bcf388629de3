#pragma once

#include "tools/sounds/PadRecipe.h"

// A flat hand slapping a cushion: a soft, low, quickly damped thump and a short rustle of fabric.
class SofaSlapRecipe : public PadRecipe
{
public:
    Take perform (double strength, RandomSource& random) const override;
};
