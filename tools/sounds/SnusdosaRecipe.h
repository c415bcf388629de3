#pragma once

#include "tools/sounds/PadRecipe.h"

// A small round tin tapped: a bright tick of inharmonic partials, sometimes with the lid rattling.
class SnusdosaRecipe : public PadRecipe
{
public:
    Take perform (double strength, RandomSource& random) const override;
};
