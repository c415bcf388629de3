#pragma once

#include <cstdint>

// A MIDI-driven instrument. Both operations run on the audio thread.
class QVInstrument
{
public:
    virtual ~QVInstrument() = default;

    virtual void handleMidiMessage (std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                                    std::int32_t samplePosition) noexcept = 0;
    virtual void noteOn (std::int32_t note, std::int32_t velocity, std::int32_t samplePosition) noexcept = 0;
};
