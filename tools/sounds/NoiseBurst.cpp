/*
 * Multiplies uniform noise by an attack-and-decay envelope, runs each sample through the filters
 * in the order through added them, and adds the result into a caller's buffer. addTo works on a
 * copy of the chain, so every call starts with fresh filter state and the burst object is never
 * changed.
 */
#include "tools/sounds/NoiseBurst.h"

#include "tools/sounds/SoundConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
// Filters ring on a little after the burst has faded.
constexpr double ringSeconds = 0.02;
} // namespace

NoiseBurst::NoiseBurst (double attack, double decay) : attackSeconds (attack), decaySeconds (decay)
{
}

NoiseBurst& NoiseBurst::through (const Biquad& filter)
{
    filters.push_back (filter);
    return *this;
}

double NoiseBurst::envelopeAt (int frame) const
{
    // The attack is a raised cosine over attackFrames. For example, 0.0002 s gives 8.82 frames, so
    // frames 0 to 8 rise from about 0.03 to nearly 1.
    const auto attackFrames = attackSeconds * SoundConstants::sampleRate;
    if (frame < attackFrames)
        return 0.5 * (1.0 - std::cos (SoundConstants::pi * (frame + 1) / (attackFrames + 1)));
    const auto t = (frame - attackFrames) / SoundConstants::sampleRate;
    // ln(1000) puts the level at 0.001, 60 dB down, exactly decaySeconds after the attack ends.
    return std::exp (-std::log (1000.0) * t / decaySeconds);
}

void NoiseBurst::addTo (std::vector<double>& out, double startSeconds, double gain,
                        RandomSource& random) const
{
    const auto start = SoundConstants::framesFor (startSeconds);
    // At 1.5 decays the level is 90 dB down, and ringSeconds is added for the filters. A start
    // past the end of out gives length 0 or less, and nothing is added.
    const auto wanted = SoundConstants::framesFor (attackSeconds + 1.5 * decaySeconds + ringSeconds);
    const auto length = std::min (wanted, static_cast<int> (out.size()) - start);
    if (length <= 0)
        return;

    auto chain = filters;
    for (int i = 0; i < length; ++i)
    {
        auto sample = random.bipolar() * envelopeAt (i);
        for (auto& filter : chain)
            sample = filter.process (sample);
        out[static_cast<size_t> (start + i)] += gain * sample;
    }
}
