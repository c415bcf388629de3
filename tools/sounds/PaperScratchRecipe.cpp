/*
 * Synthesises a paper scratch as a stereo take. A gesture envelope shapes band-passed noise, and
 * crackles at random times ring a narrow band-pass on top. Both channels share the envelope and
 * the crackle times, but each draws its own noise and crackle sizes. The take runs 20 ms past the
 * gesture so the filters can ring out.
 */
#include "tools/sounds/PaperScratchRecipe.h"

#include "tools/sounds/Biquad.h"
#include "tools/sounds/SoundConstants.h"

#include <algorithm>
#include <cmath>

using SoundConstants::byStrength;

namespace
{
// The hand's movement: a fast start, an uneven middle and a tailing off, over the gesture.
std::vector<double> gesture (int frames, RandomSource& random)
{
    std::vector<double> envelope (static_cast<size_t> (frames));
    // Noise low-passed at 25 Hz wanders slowly, so the unevenness changes over tens of
    // milliseconds rather than from sample to sample.
    auto wander = Biquad::lowPass (25.0, 0.7);
    const auto attack = SoundConstants::framesFor (0.001);
    const auto release = frames * random.range (0.3, 0.5);
    for (int i = 0; i < frames; ++i)
    {
        const auto unevenness = 0.6 + 4.0 * std::abs (wander.process (random.bipolar()));
        const auto rise = std::min (1.0, (i + 1.0) / attack);
        const auto fromEnd = frames - i;
        // The last release frames fall as a half cosine, from 1 where fromEnd equals release down
        // to near 0 at the final frame, where fromEnd is 1.
        const auto fall = fromEnd < release ? 0.5 * (1.0 - std::cos (SoundConstants::pi * fromEnd / release)) : 1.0;
        envelope[static_cast<size_t> (i)] = rise * fall * std::min (1.6, unevenness);
    }
    return envelope;
}
} // namespace

Take PaperScratchRecipe::perform (double strength, RandomSource& random) const
{
    const auto gestureFrames = SoundConstants::framesFor (random.range (0.15, 0.38));
    Take take (2, gestureFrames + SoundConstants::framesFor (0.02));
    const auto envelope = gesture (gestureFrames, random);

    // Crackles: fibres giving way, as often as the paper is worked hard, shared by both
    // microphones at different strengths.
    std::vector<double> crackleTimes;
    const auto rate = byStrength (150.0, 500.0, strength);
    // Exponential gaps with mean 1/rate make the crackle times a Poisson process, and the first
    // crackle is always at 0. At strength 0.5 the rate is 325 per second, so a 0.3 s gesture gets
    // about 98 crackles.
    for (auto t = 0.0; t < gestureFrames / SoundConstants::sampleRate; t += -std::log (1.0 - random.uniform()) / rate)
        crackleTimes.push_back (t);

    const auto grain = random.range (2500.0, 3800.0) * byStrength (0.8, 1.25, strength);
    const auto crackleTone = random.range (3000.0, 6500.0);
    for (auto& channel : take.channels)
    {
        auto rustle = Biquad::bandPass (grain, 0.7);
        auto lowCut = Biquad::highPass (800.0, 0.7);
        auto highCut = Biquad::lowPass (byStrength (6000.0, 10000.0, strength), 0.7);
        auto snap = Biquad::bandPass (crackleTone, 2.0);
        std::vector<double> crackles (channel.size(), 0.0);
        for (auto t : crackleTimes)
        {
            const auto index = static_cast<size_t> (SoundConstants::framesFor (t));
            // The crackle at frame 0 has a fixed weight of 3, and the others get an exponential
            // size with mean 1. The envelope index is clamped because rounding can put a crackle
            // one frame past the gesture.
            crackles[index] += (index == 0 ? 3.0 : -std::log (1.0 - random.uniform())) * random.range (0.5, 1.0)
                               * envelope[std::min (index, envelope.size() - 1)];
        }
        for (size_t i = 0; i < channel.size(); ++i)
        {
            const auto noise = i < envelope.size() ? random.bipolar() * envelope[i] : 0.0;
            // The rustle is band-passed, then low-cut. The crackles ring through their own
            // band-pass and are added after that. Both then pass the strength-dependent high cut.
            channel[i] = highCut.process (lowCut.process (rustle.process (noise)) + byStrength (0.8, 1.5, strength) * snap.process (crackles[i]));
        }
    }
    return take;
}
