#include "tools/sounds/PotRecipe.h"

#include "tools/sounds/ModalBank.h"
#include "tools/sounds/NoiseBurst.h"
#include "tools/sounds/SoundConstants.h"
#include "tools/sounds/StrikeExciter.h"

using SoundConstants::byStrength;

Take PotRecipe::perform (double strength, RandomSource& random) const
{
    Take take (1, SoundConstants::framesFor (0.45));
    auto& out = take.channels[0];

    StrikeExciter finger (take.frames());
    finger.addPulse (0.0, random.vary (byStrength (0.0022, 0.0006, strength), 0.15), 1.0);

    // Thick fired clay: a few bell-like partials, damped more the higher they are, and the
    // air in the pot answering below them.
    const auto tonk = random.range (250.0, 370.0);
    const double ratios[] = { 1.0, 2.32, 4.25, 6.63 };
    // Where the finger lands on the wall sets how much of each partial it reaches.
    const double decays[] = { 0.22, 0.14, 0.07, 0.045 };
    const double levels[] = { 1.0, 0.55, 0.35, 0.25 };
    ModalBank clay;
    for (int i = 0; i < 4; ++i)
        clay.addMode (tonk * ratios[i] * random.vary (1.0, 0.03), random.vary (decays[i], 0.2),
                      levels[i] * random.range (0.4, 1.4) * (i == 0 ? 1.0 : byStrength (0.4, 1.0, strength)));
    clay.addMode (tonk * random.range (0.55, 0.7), random.range (0.15, 0.25), random.range (0.25, 0.45));
    clay.render (finger.signal(), out);

    NoiseBurst tap (0.0002, 0.004);
    tap.through (Biquad::lowPass (byStrength (1500.0, 5000.0, strength), 0.7));
    tap.addTo (out, 0.0, byStrength (0.2, 0.4, strength), random);
    return take;
}
