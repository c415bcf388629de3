#pragma once

#include "tools/sounds/PadRecipe.h"

// A foot on a wooden floor: a deep thud with the knock of a board.
class FloorStompRecipe : public PadRecipe
{
public:
    Take perform (double strength, RandomSource& random) const override;
};
