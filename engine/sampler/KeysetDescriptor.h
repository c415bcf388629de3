#pragma once

#include <cstdint>
#include <string>

// One keyset of the instrument description, as the builder read it. The filter values are
// kept with the keyset only; voices are not filtered.
struct KeysetDescriptor
{
    std::string title;
    std::string path;
    std::int32_t midiKey = 0;
    float overlap = 0.0f;
    bool hasFilter = false;
    bool packed = true;
    float lpFreq = 0.0f;
    float hpFreq = 0.0f;
    float lpQ = 0.0f;
    float hpQ = 0.0f;
};
