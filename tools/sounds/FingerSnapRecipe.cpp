/*
 * Synthesises a mono 0.18-second finger snap. A filtered noise crack is joined by two pulses at
 * time zero that ring a mode near the crack's pitch and a low thud of the hand.
 */
#include "tools/sounds/FingerSnapRecipe.h"

#include "tools/sounds/ModalBank.h"
#include "tools/sounds/NoiseBurst.h"
#include "tools/sounds/SoundConstants.h"
#include "tools/sounds/StrikeExciter.h"

using SoundConstants::byStrength;

Take FingerSnapRecipe::perform (double strength, RandomSource& random) const
{
    Take take (1, SoundConstants::framesFor (0.18));
    auto& out = take.channels[0];

    // The finger hitting the palm: the crack, and the little pocket of air it closes.
    const auto crackCentre = random.range (1900.0, 2800.0) * byStrength (0.85, 1.2, strength);
    NoiseBurst crack (0.0002, random.range (0.008, 0.016));
    // Band-pass, high-pass and low-pass run in series to narrow the crack.
    crack.through (Biquad::bandPass (crackCentre, random.range (1.0, 1.6)))
        .through (Biquad::highPass (900.0, 0.7))
        .through (Biquad::lowPass (byStrength (4500.0, 8000.0, strength), 0.7));
    crack.addTo (out, 0.0, 1.0, random);

    StrikeExciter finger (take.frames());
    finger.addPulse (0.0, byStrength (0.0004, 0.0002, strength), 1.0);
    finger.addPulse (0.0, random.vary (0.002, 0.2), 1.0);

    ModalBank hand;
    // This mode follows crackCentre, so the crack and its ring stay in tune.
    hand.addMode (crackCentre * random.range (0.95, 1.1), random.range (0.012, 0.02), random.range (0.25, 0.45));
    hand.addMode (random.range (170.0, 260.0), random.range (0.03, 0.045), byStrength (0.06, 0.03, strength));
    hand.render (finger.signal(), out);
    return take;
}
