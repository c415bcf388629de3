/*
 * Renders one room in stages. The time origin is set so that the nearer microphone's direct sound
 * lands on frame leadFrames. ImageSourceModel gives the early part and DiffuseTail the tail at
 * each microphone, and tailGain scales the tail against the early part. finish cleans each summed
 * channel, and both channels are then normalised together.
 */
#include "tools/rooms/RoomImpulseSynthesiser.h"

#include "tools/rooms/DiffuseTail.h"
#include "tools/rooms/FilterSection.h"
#include "tools/rooms/ImageSourceModel.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double dcCutoff = 30.0;
constexpr double fadeFraction = 0.2;
// A peak of −1 dB, about 0.891 of full scale.
const double peakLevel = std::pow (10.0, -1.0 / 20.0);

double energy (const std::vector<double>& signal, int begin, int end)
{
    double sum = 0.0;
    for (int i = begin; i < end; ++i)
        sum += signal[(size_t) i] * signal[(size_t) i];
    return sum;
}

double peakOf (const StereoImpulse& impulse)
{
    double peak = 0.0;
    for (const auto* channel : { &impulse.left, &impulse.right })
        for (double sample : *channel)
            peak = std::max (peak, std::abs (sample));
    return peak;
}

void scale (std::vector<double>& signal, double gain)
{
    for (auto& sample : signal)
        sample *= gain;
}
} // namespace

RoomImpulseSynthesiser::RoomImpulseSynthesiser (const RoomDescription& r) : room (r)
{
}

double RoomImpulseSynthesiser::tailGain (const StereoImpulse& early, const StereoImpulse& tail) const
{
    // Matched over the middle of the early window, where both are present.
    const int begin = leadFrames + (int) (0.35 * room.earlyReflectionTime * sampleRate);
    const int end = leadFrames + (int) (0.65 * room.earlyReflectionTime * sampleRate);
    // For a 0.035 s window at 44100 Hz, begin is leadFrames + 540 and end is leadFrames + 1003.
    const double earlyEnergy = energy (early.left, begin, end) + energy (early.right, begin, end);
    const double tailEnergy = energy (tail.left, begin, end) + energy (tail.right, begin, end);
    // Square root because the gain scales amplitude: the tail's energy in the window becomes
    // tailBalance times the early energy there.
    return std::sqrt (room.tailBalance * earlyEnergy / tailEnergy);
}

void RoomImpulseSynthesiser::finish (std::vector<double>& channel) const
{
    // The 30 Hz high pass takes out any DC offset before the fade.
    FilterSection::highPass (dcCutoff, sampleRate).processInPlace (channel);

    const auto frames = (int) channel.size();
    // The last 20 % fades by cos² and reaches 0 on the final frame; home_office's 17064 frames
    // give a 3412-frame fade.
    const auto fadeFrames = (int) (fadeFraction * frames);
    for (int i = 0; i < fadeFrames; ++i)
    {
        const double gain = std::cos (0.5 * pi * (double) (i + 1) / (double) fadeFrames);
        channel[(size_t) (frames - fadeFrames + i)] *= gain * gain;
    }
}

StereoImpulse RoomImpulseSynthesiser::render() const
{
    const ImageSourceModel model (room, sampleRate);
    const double firstArrival = std::min (model.directTime (room.leftMicrophone), model.directTime (room.rightMicrophone));
    const double timeOrigin = firstArrival - leadFrames / sampleRate;
    // Distance to the nearer microphone, so that its direct sound has amplitude 1 before
    // normalising.
    const double referenceDistance = firstArrival * ImageSourceModel::speedOfSound;

    StereoImpulse early { model.render (room.leftMicrophone, timeOrigin, referenceDistance, room.frames),
                          model.render (room.rightMicrophone, timeOrigin, referenceDistance, room.frames) };

    const DiffuseTail diffuse (room, sampleRate);
    StereoImpulse tail { diffuse.render (room.seed, leadFrames, room.frames),
                         diffuse.render (room.seed + 1, leadFrames, room.frames) };

    const double gain = tailGain (early, tail);
    const auto mix = [this, gain] (std::vector<double> channel, const std::vector<double>& tailChannel)
    {
        for (size_t i = 0; i < channel.size(); ++i)
            channel[i] += gain * tailChannel[i];
        finish (channel);
        return channel;
    };
    StereoImpulse result { mix (early.left, tail.left), mix (early.right, tail.right) };

    // One gain for both channels keeps their balance; it comes from the peak measured after
    // filtering and fading.
    const double normalise = peakLevel / peakOf (result);
    scale (result.left, normalise);
    scale (result.right, normalise);
    return result;
}
