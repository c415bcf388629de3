#include "tools/sounds/HandClapRecipe.h"

#include "tools/sounds/NoiseBurst.h"
#include "tools/sounds/SoundConstants.h"

using SoundConstants::byStrength;

namespace
{
// Part of each sound reaches both microphones alike; the rest is each one's own.
constexpr double sharedShare = 0.8;
constexpr double ownShare = 0.45;

void addToBoth (Take& take, const NoiseBurst& burst, double start, double gain, double ownGain, RandomSource& random)
{
    std::vector<double> shared (take.channels[0].size(), 0.0);
    burst.addTo (shared, start, gain, random);
    for (auto& channel : take.channels)
    {
        for (size_t i = 0; i < channel.size(); ++i)
            channel[i] += shared[i];
        burst.addTo (channel, start, ownGain, random);
    }
}
} // namespace

Take HandClapRecipe::perform (double strength, RandomSource& random) const
{
    Take take (2, SoundConstants::framesFor (0.36));

    // The palms meet at several points in turn: three to five bursts, the last the fullest.
    const auto centre = random.range (1100.0, 1550.0) * byStrength (0.9, 1.3, strength);
    const auto q = random.range (1.2, 2.0);
    const auto bursts = random.integer (3, 5);
    auto time = 0.0;
    for (int b = 0; b < bursts; ++b)
    {
        const auto last = b == bursts - 1;
        NoiseBurst slap (0.0002, last ? random.range (0.012, 0.02) : random.range (0.005, 0.009));
        slap.through (Biquad::bandPass (centre * random.vary (1.0, 0.08), q))
            .through (Biquad::highPass (500.0, 0.7))
            .through (Biquad::lowPass (byStrength (4000.0, 7000.0, strength), 0.7));
        const auto gain = last ? 1.0 : random.range (0.55, 0.9);
        addToBoth (take, slap, time, sharedShare * gain, ownShare * gain, random);
        if (! last)
            time += random.range (0.003, 0.012);
    }

    // The room's quick answer, different at each microphone.
    NoiseBurst tail (0.003, random.range (0.09, 0.16));
    tail.through (Biquad::bandPass (centre * 0.9, 0.9)).through (Biquad::lowPass (5000.0, 0.7));
    addToBoth (take, tail, time, 0.05, byStrength (0.2, 0.3, strength), random);
    return take;
}
