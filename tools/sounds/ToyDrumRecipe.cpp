/*
 * Builds one mono take of a toy drum hit by adding three layers into the same channel: a membrane
 * head with six modes, a short high-passed noise click for the stick, and a longer band-passed
 * noise buzz. The strike strength feeds byStrength for each layer's level, and the random source
 * varies the pitch, decays and levels from take to take.
 */
#include "tools/sounds/ToyDrumRecipe.h"

#include "tools/sounds/Membrane.h"
#include "tools/sounds/NoiseBurst.h"
#include "tools/sounds/SoundConstants.h"

using SoundConstants::byStrength;

Take ToyDrumRecipe::perform (double strength, RandomSource& random) const
{
    // A single channel; all three layers below add into it.
    Take take (1, SoundConstants::framesFor (0.5));
    auto& out = take.channels[0];

    // A harder strike stretches the head further, so its pitch starts higher.
    Membrane head (random.range (150.0, 210.0), byStrength (0.06, 0.25, strength) * random.vary (1.0, 0.2),
                   random.range (0.015, 0.05));
    const double ratios[] = { 1.0, 1.59, 2.14, 2.30, 2.65, 2.92 };
    const double decays[] = { 0.45, 0.2, 0.15, 0.12, 0.1, 0.08 };
    const double levels[] = { 1.0, 0.6, 0.45, 0.35, 0.3, 0.25 };
    // The fundamental (i == 0) keeps its level whatever the strength; only the five upper modes
    // are scaled by byStrength.
    for (int i = 0; i < 6; ++i)
        head.addMode (ratios[i], random.vary (decays[i], 0.2),
                      levels[i] * random.range (0.4, 1.4) * (i == 0 ? 1.0 : byStrength (0.3, 1.0, strength)));
    head.addTo (out, 0.0, 1.0);

    NoiseBurst stick (0.00005, 0.003);
    stick.through (Biquad::highPass (2000.0, 0.7));
    // All layers start at offset 0.0, so the click, buzz and head begin together.
    stick.addTo (out, 0.0, byStrength (0.15, 0.5, strength), random);

    // The loose snare of a toy: a thin buzz that follows the head.
    NoiseBurst buzz (0.002, random.range (0.12, 0.2));
    buzz.through (Biquad::bandPass (random.range (3500.0, 5000.0), 1.5));
    buzz.addTo (out, 0.0, byStrength (0.2, 0.4, strength), random);
    return take;
}
