#pragma once

#include "tools/sounds/PadRecipe.h"

// A finger snap: a very short crack over a soft thud of skin.
class FingerSnapRecipe : public PadRecipe
{
public:
    Take perform (double strength, RandomSource& random) const override;
};
