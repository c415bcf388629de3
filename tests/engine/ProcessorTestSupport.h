#pragma once

#include "engine/PlimAudioProcessor.h"

#include <chrono>
#include <thread>

// One host block of numSamples, with a loud note on pad 0 at its start when asked.
inline juce::AudioBuffer<float> playBlock (PlimAudioProcessor& processor, int numSamples, bool withNote)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::MidiBuffer midi;
    if (withNote)
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
    processor.processBlock (buffer, midi);
    return buffer;
}

// The rooms' impulse responses arrive from loader threads: silent blocks run until the selected
// room has taken its response up. False when it never arrives.
inline bool waitForTheSelectedRoom (PlimAudioProcessor& processor, int blockSize)
{
    auto& room = processor.rooms[(size_t) processor.roomIndex.load()];
    for (int attempt = 0; attempt < 500 && room.getCurrentIRSize() == 0; ++attempt)
    {
        playBlock (processor, blockSize, false);
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return room.getCurrentIRSize() > 0;
}
