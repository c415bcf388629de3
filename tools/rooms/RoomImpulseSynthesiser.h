#pragma once

#include "tools/rooms/RoomDescription.h"
#include "tools/rooms/StereoImpulse.h"

// A room's stereo impulse response: direct sound and early reflections from the image-source
// model, a decorrelated diffuse tail per microphone matched to them in level, no DC, a
// fade to silence at the last frame and a peak of -1 dBFS.
class RoomImpulseSynthesiser
{
public:
    static constexpr double sampleRate = 44100.0;
    // Frames of silence before the direct sound, room for its band-limited onset.
    static constexpr int leadFrames = 12;

    explicit RoomImpulseSynthesiser (const RoomDescription& room);

    StereoImpulse render() const;

private:
    double tailGain (const StereoImpulse& early, const StereoImpulse& tail) const;
    void finish (std::vector<double>& channel) const;

    const RoomDescription& room;
};
