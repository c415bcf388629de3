/*
 * Renders a 0.3 s mono slap. A two-pulse hand force drives three low, short modes. Two noise
 * bursts then add the skin smack and the fabric rustle into the same buffer. Strength shortens the
 * contact, opens the filters and raises the top mode and the noise levels.
 */
#include "tools/sounds/SofaSlapRecipe.h"

#include "tools/sounds/ModalBank.h"
#include "tools/sounds/NoiseBurst.h"
#include "tools/sounds/SoundConstants.h"
#include "tools/sounds/StrikeExciter.h"

using SoundConstants::byStrength;

Take SofaSlapRecipe::perform (double strength, RandomSource& random) const
{
    Take take (1, SoundConstants::framesFor (0.3));
    auto& out = take.channels[0];

    // The fingers land a moment before the heel of the palm.
    StrikeExciter hand (take.frames());
    const auto contact = random.vary (byStrength (0.007, 0.0035, strength), 0.15);
    const auto fingers = random.range (0.25, 0.6);
    // The finger pulse is 60% as long as the palm's and carries the fraction fingers of the
    // impulse, while the palm carries the rest, so the two always sum to 1.
    hand.addPulse (0.0, contact * 0.6, fingers);
    hand.addPulse (random.range (0.0015, 0.007), contact, 1.0 - fingers);

    // The cushion swallows the ring: low, heavily damped modes.
    ModalBank cushion;
    const auto body = random.range (65.0, 95.0);
    cushion.addMode (body, random.range (0.07, 0.11), 1.0);
    cushion.addMode (body * random.range (1.9, 2.4), random.range (0.05, 0.08), random.range (0.25, 0.45));
    // This mode sits in a fixed 280–380 Hz range, not tied to body. Its level grows from 0.05 to
    // 0.25 with strength.
    cushion.addMode (random.range (280.0, 380.0), 0.03, byStrength (0.05, 0.25, strength) * random.range (0.7, 1.3));
    cushion.render (hand.signal(), out);

    // The skin of the palm meeting the fabric, then the fabric's rustle.
    NoiseBurst smack (0.0002, random.range (0.006, 0.010));
    smack.through (Biquad::lowPass (byStrength (1500.0, 4000.0, strength) * random.vary (1.0, 0.1), 0.7));
    smack.addTo (out, 0.0, byStrength (0.5, 0.8, strength), random);

    NoiseBurst fabric (0.001, random.range (0.025, 0.045));
    fabric.through (Biquad::highPass (200.0, 0.7))
        .through (Biquad::lowPass (byStrength (900.0, 3500.0, strength) * random.vary (1.0, 0.15), 0.7));
    // The fabric starts up to 2 ms after the smack.
    fabric.addTo (out, random.range (0.0, 0.002), byStrength (0.2, 0.4, strength), random);
    return take;
}
