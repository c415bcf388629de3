/*
 * Produces repeatable host activity from one seeded generator: parameter sweeps, note-ons and
 * block sizes, each keeping its own counter across calls.
 */
#include "HostTraffic.h"

HostTraffic::HostTraffic (unsigned seed) : random (seed) {}

void HostTraffic::moveEveryParameter (juce::AudioProcessor& processor)
{
    ++automationStep;
    const auto& parameters = processor.getParameters();
    for (int index = 0; index < parameters.size(); ++index)
    {
        // Each parameter sweeps 0..1 at its own pace, touching both ends.
        const int period = 7 + index % 13;
        parameters[index]->setValue ((float) ((automationStep + index) % (period + 1)) / (float) period);
    }
}

void HostTraffic::writeNotes (juce::MidiBuffer& midi, int numSamples)
{
    midi.clear();
    // numSamples must be at least 1 for this range to be valid.
    std::uniform_int_distribution<int> position (0, numSamples - 1);
    std::uniform_int_distribution<int> velocity (1, 127);
    for (int note = 0; note < 3; ++note)
    {
        // Keys 36 to 47, one per pad, continuing from where the previous block stopped.
        const int key = 36 + nextPad;
        nextPad = (nextPad + 1) % 12;
        midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) velocity (random)), position (random));
    }
}

int HostTraffic::nextBlockSize (int maximum)
{
    const int sized = blocksSized++;
    if (sized == 0)
        return 1;
    if (sized == 1)
        return maximum;
    return std::uniform_int_distribution<int> (1, maximum) (random);
}
