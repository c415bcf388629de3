/*
 * Finishes takes in two stages. shape high-passes each channel at 25 Hz, trims the tail, fades the
 * end and removes the offset, in that order. quantise scales the take to a peak level and rounds
 * it to interleaved 16-bit samples. The offset is removed last so the filter and the fade cannot
 * bring one back, and the subtracted bump is zero at both ends, so the faded last sample stays
 * zero.
 */
#include "tools/sounds/TakeFinisher.h"

#include "tools/sounds/Biquad.h"
#include "tools/sounds/SoundConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
// A microphone's low cut: nothing below the deepest body mode is wanted.
constexpr double lowCutFrequency = 25.0;

double peakOf (const Take& take)
{
    double peak = 0.0;
    for (const auto& channel : take.channels)
        for (auto sample : channel)
            peak = std::max (peak, std::abs (sample));
    return peak;
}

void cutLowEnd (Take& take)
{
    for (auto& channel : take.channels)
        Biquad::highPass (lowCutFrequency, 0.7071).processInPlace (channel);
}

int lastAudibleFrame (const Take& take, double threshold)
{
    // Scans each channel from its end down only to the latest frame found so far, so later
    // channels only look for later sound.
    int last = 0;
    for (const auto& channel : take.channels)
        for (int i = static_cast<int> (channel.size()) - 1; i > last; --i)
            if (std::abs (channel[static_cast<size_t> (i)]) >= threshold)
            {
                last = i;
                break;
            }
    return last;
}

void cutTail (Take& take)
{
    // At −60 dB, the threshold is peak × 0.001.
    const auto threshold = peakOf (take) * std::pow (10.0, TakeFinisher::tailFloorDecibels / 20.0);
    // The cut keeps one fade length past the last loud frame. If that frame is 5000, then 5000 + 1
    // + 882 = 5883 frames are kept, and never more than the take had.
    const auto end = std::min (take.frames(), lastAudibleFrame (take, threshold) + 1 + SoundConstants::framesFor (TakeFinisher::fadeSeconds));
    for (auto& channel : take.channels)
        channel.resize (static_cast<size_t> (end));
}

void fadeEnd (Take& take)
{
    const auto frames = take.frames();
    // The fade is at most a quarter of the take, so a short take is not faded over most of its
    // length.
    const auto fadeFrames = std::min (SoundConstants::framesFor (TakeFinisher::fadeSeconds), frames / 4);
    for (auto& channel : take.channels)
        for (int i = 0; i < fadeFrames; ++i)
        {
            // remaining falls from (n − 1) / n to 0, so the gain falls from nearly 1 to exactly 0
            // at the last sample.
            const auto remaining = static_cast<double> (fadeFrames - 1 - i) / fadeFrames;
            channel[static_cast<size_t> (frames - fadeFrames + i)] *= 0.5 * (1.0 - std::cos (SoundConstants::pi * remaining));
        }
}

// Subtracts the mean as a smooth bump that is zero at both ends, so neither the start nor the
// faded end moves.
void removeOffset (Take& take)
{
    const auto frames = take.frames();
    std::vector<double> bump (static_cast<size_t> (frames));
    double bumpSum = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        // sin² runs from 0 at the first frame to 0 at the last. For a one-frame take the bump sum
        // is 0, and the function returns with nothing changed.
        const auto s = std::sin (SoundConstants::pi * i / std::max (1, frames - 1));
        bump[static_cast<size_t> (i)] = s * s;
        bumpSum += s * s;
    }
    if (bumpSum <= 0.0)
        return;

    for (auto& channel : take.channels)
    {
        double sum = 0.0;
        for (auto sample : channel)
            sum += sample;
        // Subtracting scale × bump removes exactly the channel's sum, leaving the channel with
        // zero mean.
        const auto scale = sum / bumpSum;
        for (size_t i = 0; i < channel.size(); ++i)
            channel[i] -= scale * bump[i];
    }
}

std::vector<std::int16_t> scaleToIntegers (const Take& take, double gain)
{
    const auto frames = static_cast<size_t> (take.frames());
    const auto channelCount = take.channels.size();
    std::vector<std::int16_t> interleaved (frames * channelCount);
    for (size_t i = 0; i < frames; ++i)
        for (size_t c = 0; c < channelCount; ++c)
        {
            // Rounds half up and clamps to ±32767, so −32768 never appears.
            const auto scaled = std::floor (take.channels[c][i] * gain * 32767.0 + 0.5);
            interleaved[i * channelCount + c] = static_cast<std::int16_t> (std::clamp (scaled, -32767.0, 32767.0));
        }
    return interleaved;
}
} // namespace

Take TakeFinisher::shape (Take take)
{
    cutLowEnd (take);
    cutTail (take);
    fadeEnd (take);
    removeOffset (take);
    return take;
}

std::vector<std::int16_t> TakeFinisher::quantise (const Take& take, double peakDecibels)
{
    const auto peak = peakOf (take);
    // A silent take gets gain 0 instead of a division by zero. With peakDecibels −1 and a peak of
    // 0.5, the gain is 0.891 / 0.5 ≈ 1.78.
    const auto gain = peak > 0.0 ? std::pow (10.0, peakDecibels / 20.0) / peak : 0.0;
    return scaleToIntegers (take, gain);
}
