/*
 * Synthesises a mono 0.55-second stomp from two excitations. A short heel pulse rings the board's
 * knock modes, and a longer, heavier weight pulse, up to 12 ms later, drives the floor's deep
 * thud. Low-passed noise adds the scuff.
 */
#include "tools/sounds/FloorStompRecipe.h"

#include "tools/sounds/ModalBank.h"
#include "tools/sounds/NoiseBurst.h"
#include "tools/sounds/SoundConstants.h"
#include "tools/sounds/StrikeExciter.h"

using SoundConstants::byStrength;

Take FloorStompRecipe::perform (double strength, RandomSource& random) const
{
    Take take (1, SoundConstants::framesFor (0.55));
    auto& out = take.channels[0];

    // The heel lands first on the board, then the body's weight follows into the floor.
    StrikeExciter heel (take.frames());
    heel.addPulse (0.0, random.vary (byStrength (0.0015, 0.0006, strength), 0.2), 1.0);
    StrikeExciter weight (take.frames());
    weight.addPulse (random.range (0.0, 0.012), random.vary (byStrength (0.014, 0.007, strength), 0.15), 1.6);

    ModalBank floor;
    const auto thud = random.range (45.0, 65.0);
    floor.addMode (thud, random.range (0.3, 0.42), 1.0);
    floor.addMode (thud * random.range (1.6, 1.9), random.range (0.12, 0.18), random.range (0.35, 0.55));
    // The floor hears only the weight pulse, and the board only the heel.
    floor.render (weight.signal(), out);

    ModalBank board;
    const auto knock = random.range (300.0, 450.0);
    board.addMode (knock, random.range (0.07, 0.1), 0.5);
    board.addMode (knock * random.range (2.3, 2.5), random.range (0.04, 0.06), random.range (0.15, 0.3));
    // This top partial scales with strength itself, so it vanishes at strength zero.
    board.addMode (knock * random.range (3.8, 4.0), random.range (0.025, 0.035), random.range (0.1, 0.2) * strength);
    board.render (heel.signal(), out);

    NoiseBurst scuff (0.0005, random.range (0.015, 0.025));
    scuff.through (Biquad::lowPass (byStrength (1500.0, 4000.0, strength), 0.7));
    scuff.addTo (out, 0.0, byStrength (0.06, 0.15, strength), random);
    return take;
}
