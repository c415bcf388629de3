/*
 * Renders a 0.2 s mono knock. A stick pulse and one weaker bounce drive four wooden modes, and a
 * short band-limited noise click is added at the start. Strength shortens the contact, raises the
 * upper partials and widens the click's band.
 */
#include "tools/sounds/StickOnEdgeRecipe.h"

#include "tools/sounds/ModalBank.h"
#include "tools/sounds/NoiseBurst.h"
#include "tools/sounds/SoundConstants.h"
#include "tools/sounds/StrikeExciter.h"

using SoundConstants::byStrength;

Take StickOnEdgeRecipe::perform (double strength, RandomSource& random) const
{
    Take take (1, SoundConstants::framesFor (0.2));
    auto& out = take.channels[0];

    StrikeExciter stick (take.frames());
    // Contact runs from 0.6 ms when soft to 0.15 ms when hard, ±20%. The strike and the bounce
    // share it.
    const auto contact = random.vary (byStrength (0.0006, 0.00015, strength), 0.2);
    stick.addPulse (0.0, contact, 1.0);
    // The stick bounces once off the edge.
    stick.addPulse (random.range (0.004, 0.012), contact, random.range (0.1, 0.35));

    // The table top as a free wooden bar: partials at 1, 2.76 and 5.40 times the knock.
    ModalBank wood;
    const auto knock = random.range (480.0, 650.0);
    wood.addMode (knock, random.range (0.05, 0.08), random.range (0.5, 1.0));
    wood.addMode (knock * random.range (2.65, 2.85), random.range (0.03, 0.045), byStrength (0.25, 0.6, strength) * random.range (0.7, 1.3));
    wood.addMode (knock * random.range (5.2, 5.6), random.range (0.015, 0.025), byStrength (0.1, 0.4, strength) * random.range (0.6, 1.4));
    // A lower mode, independent of knock, with a fixed 40 ms decay.
    wood.addMode (random.range (150.0, 210.0), 0.04, random.range (0.15, 0.3));
    wood.render (stick.signal(), out);

    NoiseBurst click (0.00005, random.range (0.002, 0.004));
    click.through (Biquad::highPass (byStrength (1500.0, 3000.0, strength), 0.7))
        .through (Biquad::lowPass (byStrength (5000.0, 12000.0, strength), 0.7));
    // The click gain goes from 0.6 to 1.4 with strength, varied by ±20%. At strength 0.5 it
    // centres on 1.0.
    click.addTo (out, 0.0, byStrength (0.6, 1.4, strength) * random.range (0.8, 1.2), random);
    return take;
}
