/*
 * Synthesises one mono 0.4-second take of a struck cardboard box. A two-pulse fist strike drives a
 * bank of resonant modes for the air and panels, and band-passed noise adds the cardboard's
 * rustle.
 */
#include "tools/sounds/BigBoxRecipe.h"

#include "tools/sounds/ModalBank.h"
#include "tools/sounds/NoiseBurst.h"
#include "tools/sounds/SoundConstants.h"
#include "tools/sounds/StrikeExciter.h"

using SoundConstants::byStrength;

Take BigBoxRecipe::perform (double strength, RandomSource& random) const
{
    Take take (1, SoundConstants::framesFor (0.4));
    auto& out = take.channels[0];

    StrikeExciter fist (take.frames());
    // The fist lands in two pulses, the knuckles first with half the contact time. Their weights,
    // knuckles and 1 - knuckles, sum to 1.
    const auto contact = random.vary (byStrength (0.008, 0.003, strength), 0.15);
    const auto knuckles = random.range (0.2, 0.5);
    fist.addPulse (0.0, contact * 0.5, knuckles);
    fist.addPulse (random.range (0.002, 0.008), contact, 1.0 - knuckles);

    // The air in the box booms; the cardboard panels add short, papery modes above it.
    ModalBank box;
    const auto boom = random.range (100.0, 145.0);
    box.addMode (boom, random.range (0.2, 0.3), 1.0);
    box.addMode (boom * random.range (1.45, 1.6), random.range (0.1, 0.14), random.range (0.3, 0.5));
    // Four panel modes, each scaled by a strength-dependent factor from byStrength.
    for (int panel = 0; panel < 4; ++panel)
        box.addMode (random.range (250.0, 900.0), random.range (0.04, 0.08),
                     random.range (0.3, 0.6) * byStrength (0.5, 1.0, strength));
    box.render (fist.signal(), out);

    NoiseBurst cardboard (0.0003, random.range (0.03, 0.05));
    cardboard.through (Biquad::bandPass (random.range (1200.0, 2200.0), 0.8));
    cardboard.addTo (out, 0.0, byStrength (0.35, 0.6, strength), random);
    return take;
}
