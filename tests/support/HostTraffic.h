#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <random>

// What a busy host sends around each block, seeded so a failure repeats: every parameter moved
// across its whole range, note-ons that strike every pad in turn at any position in the block,
// and block sizes from 1 up to the prepared maximum.
class HostTraffic
{
public:
    explicit HostTraffic (unsigned seed);

    void moveEveryParameter (juce::AudioProcessor& processor);
    // Replaces the buffer's events with a few note-ons inside the block; keeps its storage.
    void writeNotes (juce::MidiBuffer& midi, int numSamples);
    // The first two blocks are 1 sample and the maximum; the others are random in between.
    int nextBlockSize (int maximum);

private:
    std::mt19937 random;
    int nextPad = 0;
    int blocksSized = 0;
    int automationStep = 0;
};
