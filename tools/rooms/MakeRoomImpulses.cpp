// Synthesises the five rooms' stereo impulse responses as WAV files.
//
// usage: plim_make_room_impulses <output folder>

#include "tools/rooms/RoomCatalogue.h"
#include "tools/rooms/RoomImpulseSynthesiser.h"
#include "tools/rooms/StereoWavWriter.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: plim_make_room_impulses <output folder>\n";
        return 2;
    }

    // Rooms are rendered and written in catalogue order; the first failure stops the run with exit
    // code 1, and files already written stay in place.
    for (const auto& room : roomCatalogue())
    {
        const auto impulse = RoomImpulseSynthesiser (room).render();
        // The sample rate comes from the synthesiser, truncated to int; the bit depth is each
        // room's own.
        const StereoWavWriter writer ((int) RoomImpulseSynthesiser::sampleRate, room.bitsPerSample);
        if (! writer.write (std::string (argv[1]) + "/" + room.fileName, impulse))
        {
            std::cerr << "cannot write " << room.fileName << "\n";
            return 1;
        }
    }

    return 0;
}
