#pragma once

#include "tools/sounds/RandomSource.h"
#include "tools/sounds/Take.h"

// How one pad's object sounds: a physical model played once per take.
class PadRecipe
{
public:
    virtual ~PadRecipe() = default;

    // strength: how hard the object is struck, 0 (softest) to 1 (hardest). random: the
    // performance's own variations (timing, pitch, partial balance, noise).
    virtual Take perform (double strength, RandomSource& random) const = 0;
};
