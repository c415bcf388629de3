#pragma once

#include "tools/sounds/PadRecipe.h"

// Paper scraped or crumpled: a grainy rustle with crackles.
class PaperScratchRecipe : public PadRecipe
{
public:
    Take perform (double strength, RandomSource& random) const override;
};
