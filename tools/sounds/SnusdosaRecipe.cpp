/*
 * Renders a stereo tin tap. A nail pulse drives five inharmonic plate modes plus one lower mode.
 * With a 40% chance, a second, higher-pitched bank is driven by two to four lid knocks. Both banks
 * add into the same take through renderInto.
 */
#include "tools/sounds/SnusdosaRecipe.h"

#include "tools/sounds/ModalBank.h"
#include "tools/sounds/SoundConstants.h"
#include "tools/sounds/StrikeExciter.h"

using SoundConstants::byStrength;

namespace
{
ModalBank tinModes (double base, double strength, RandomSource& random)
{
    // A thin round plate with a rim: closely spaced, inharmonic partials.
    const double ratios[] = { 1.0, 1.33, 1.69, 2.07, 2.52 };
    const double decays[] = { 0.22, 0.18, 0.14, 0.11, 0.09 };
    ModalBank tin;
    for (int i = 0; i < 5; ++i)
    {
        // Soft strikes dim the higher partials. At strength 0, partial 4 keeps 1 − 0.6 = 0.4 of
        // its level; at strength 1, every partial keeps its full level.
        const auto brightness = 1.0 - (1.0 - strength) * 0.15 * i;
        tin.addMode (base * ratios[i] * random.vary (1.0, 0.015), random.vary (decays[i], 0.25),
                     brightness * random.range (0.5, 1.2));
    }
    // This mode's frequency is drawn independently of base, and its decay is fixed at 60 ms.
    tin.addMode (random.range (850.0, 1100.0), 0.06, random.range (0.1, 0.25));
    return tin;
}
} // namespace

Take SnusdosaRecipe::perform (double strength, RandomSource& random) const
{
    Take take (2, SoundConstants::framesFor (0.35));

    StrikeExciter nail (take.frames());
    // Contact shortens from 0.4 ms to 0.08 ms as strength rises, varied by ±20%.
    nail.addPulse (0.0, random.vary (byStrength (0.0004, 0.00008, strength), 0.2), 1.0);
    tinModes (random.range (2050.0, 2400.0), strength, random).renderInto (take, nail.signal(), random);

    // Some taps set the lid rattling against the box: a few lighter, later knocks.
    if (random.chance (0.4))
    {
        StrikeExciter rattle (take.frames());
        auto time = 0.0;
        auto impulse = random.range (0.35, 0.6);
        for (int knock = random.integer (2, 4); knock > 0; --knock)
        {
            // Every knock, including the first, lands 8 to 20 ms after the previous time, so the
            // rattle never starts at 0. Each impulse is 0.4 to 0.7 of the one before.
            time += random.range (0.008, 0.02);
            rattle.addPulse (time, byStrength (0.0003, 0.0001, strength), impulse);
            impulse *= random.range (0.4, 0.7);
        }
        tinModes (random.range (2400.0, 2800.0), strength, random).renderInto (take, rattle.signal(), random);
    }
    return take;
}
