/*
 * Synthesises a stereo key-ring shake. A sorted list of impact times is shared by four keys, each
 * a small bank of bright modes that answers only some impacts, panned at random between the
 * microphones. A high-passed noise tick is added at every impact.
 */
#include "tools/sounds/CarKeysRecipe.h"

#include "tools/sounds/ModalBank.h"
#include "tools/sounds/NoiseBurst.h"
#include "tools/sounds/SoundConstants.h"
#include "tools/sounds/StrikeExciter.h"

#include <algorithm>
#include <cmath>

using SoundConstants::byStrength;

namespace
{
constexpr int keysOnRing = 4;

ModalBank keyModes (RandomSource& random)
{
    ModalBank key;
    const auto base = random.range (4000.0, 6500.0);
    key.addMode (base, random.range (0.05, 0.12), 1.0);
    key.addMode (base * random.range (1.3, 1.7), random.range (0.04, 0.09), random.range (0.4, 0.9));
    key.addMode (base * random.range (1.9, 2.4), random.range (0.03, 0.06), random.range (0.3, 0.7));
    return key;
}
} // namespace

Take CarKeysRecipe::perform (double strength, RandomSource& random) const
{
    const auto cluster = random.range (0.1, 0.28);
    Take take (2, SoundConstants::framesFor (cluster + 0.18));
    const auto frames = take.frames();

    // A harder shake sets more keys knocking, and sooner.
    const auto impacts = 5 + static_cast<int> (8.0 * strength) + random.integer (0, 3);
    std::vector<double> times { 0.0 };
    for (int i = 1; i < impacts; ++i)
        times.push_back (cluster * std::pow (random.uniform(), 1.5));
    std::sort (times.begin(), times.end());

    const auto contact = byStrength (0.00015, 0.00005, strength);
    for (int k = 0; k < keysOnRing; ++k)
    {
        const auto key = keyModes (random);
        StrikeExciter left (frames), right (frames);
        for (size_t i = 0; i < times.size(); ++i)
        {
            // The first impact sets every key ringing. Each later impact reaches each key with a
            // chance of one in keysOnRing, drawn separately per key.
            if (i != 0 && random.integer (0, keysOnRing - 1) != k)
                continue;
            // Later impacts weaken with time, down to half strength at the end of the cluster.
            const auto impulse = (i == 0 ? 1.0 : random.range (0.3, 1.0)) * (1.0 - 0.5 * times[i] / cluster);
            const auto pan = random.uniform();
            // Square-root gains keep the pan at equal power.
            left.addPulse (times[i], contact, impulse * std::sqrt (1.0 - pan));
            right.addPulse (times[i], contact, impulse * std::sqrt (pan));
        }
        key.render (left.signal(), take.channels[0]);
        key.heardFromElsewhere (random, 0.6).render (right.signal(), take.channels[1]);
    }

    NoiseBurst jingle (0.0001, 0.004);
    jingle.through (Biquad::highPass (6000.0, 0.7));
    for (auto t : times)
        for (auto& channel : take.channels)
            jingle.addTo (channel, t, byStrength (0.05, 0.15, strength) * random.uniform(), random);
    return take;
}
