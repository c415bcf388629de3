/*
 * Renders a stereo take of cutlery clinks. Each of two to four clinks strikes two freshly drawn
 * pieces at the same moment. Each piece is rendered through its own three-mode bank into both
 * channels, with the second channel heard from elsewhere.
 */
#include "tools/sounds/SilverwareRecipe.h"

#include "tools/sounds/ModalBank.h"
#include "tools/sounds/SoundConstants.h"
#include "tools/sounds/StrikeExciter.h"

using SoundConstants::byStrength;

namespace
{
// Forks ring low with widely spread partials; spoons higher and closer.
ModalBank pieceOfCutlery (RandomSource& random)
{
    ModalBank piece;
    // Even odds between a lower piece, with partials near 2.9 and 5.2 times its base, and a higher
    // piece, with partials near 2.3 and 3.5 times its base.
    if (random.chance (0.5))
    {
        const auto base = random.range (1100.0, 1600.0);
        piece.addMode (base, random.range (0.3, 0.5), 1.0);
        piece.addMode (base * random.range (2.7, 3.1), random.range (0.15, 0.25), random.range (0.4, 0.8));
        piece.addMode (base * random.range (4.9, 5.4), random.range (0.08, 0.14), random.range (0.3, 0.6));
    }
    else
    {
        const auto base = random.range (1800.0, 2600.0);
        piece.addMode (base, random.range (0.25, 0.4), 1.0);
        piece.addMode (base * random.range (2.2, 2.45), random.range (0.12, 0.2), random.range (0.4, 0.8));
        piece.addMode (base * random.range (3.3, 3.6), random.range (0.07, 0.12), random.range (0.3, 0.6));
    }
    return piece;
}
} // namespace

Take SilverwareRecipe::perform (double strength, RandomSource& random) const
{
    Take take (2, SoundConstants::framesFor (0.65));
    // Contact shortens from 0.3 ms at strength 0 to 0.06 ms at strength 1, so harder clinks reach
    // higher modes.
    const auto contact = byStrength (0.0003, 0.00006, strength);

    // Each clink is two pieces meeting; the first is the strongest.
    auto time = 0.0;
    auto impulse = 1.0;
    for (int clinks = random.integer (2, 4); clinks > 0; --clinks)
    {
        for (int piece = 0; piece < 2; ++piece)
        {
            StrikeExciter strike (take.frames());
            // Both pieces share the clink's time and contact, but each gets its own impulse of 0.5
            // to 1 times the clink's.
            strike.addPulse (time, contact, impulse * random.range (0.5, 1.0));
            pieceOfCutlery (random).renderInto (take, strike.signal(), random);
        }
        time += random.range (0.03, 0.11);
        // Each clink is 30 to 110 ms after the last and carries 0.4 to 0.8 of its impulse. With
        // three clinks at 0.6 each, the last clink starts from 0.36.
        impulse *= random.range (0.4, 0.8);
    }
    return take;
}
