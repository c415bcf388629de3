#pragma once

#include "tools/rooms/StereoImpulse.h"

#include <string>

// Writes a stereo RIFF/WAVE file of integer PCM, 16 or 24 bits, rounding each sample to the
// nearest step.
class StereoWavWriter
{
public:
    StereoWavWriter (int sampleRate, int bitsPerSample);

    bool write (const std::string& path, const StereoImpulse& impulse) const;

private:
    int sampleRate;
    int bitsPerSample;
};
