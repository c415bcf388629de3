#pragma once

#include "tools/rooms/RoomDescription.h"

#include <cstdint>
#include <vector>

// The late reverberation at one microphone: noise of its own seed, split into octave bands,
// each band dying away exponentially at the room's decay time for that band. The tail swells
// in over the early-reflection window, as the reflections thicken into a diffuse field.
class DiffuseTail
{
public:
    DiffuseTail (const RoomDescription& room, double sampleRate);

    // Frame onsetFrame is the direct sound's arrival; the tail's decay starts there.
    std::vector<double> render (std::uint64_t seed, int onsetFrame, int frames) const;

private:
    double swell (double timeAfterOnset) const;

    const RoomDescription& room;
    double sampleRate;
};
