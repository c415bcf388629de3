/*
 * Checks that processBlock makes no heap calls on the calling thread, using a ThreadCallCounter
 * that counts the heap calls made on its thread while it exists. The first test shows that the
 * counter does see a plain malloc. The second prepares the processor for block sizes on either
 * side of 8192, sends every pad to room 2, and runs several sizes of block with a note-on in each.
 */
#include "engine/ParameterTable.h"
#include "engine/PlimAudioProcessor.h"
#include "support/ThreadCallCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
int heapCallsDuring (PlimAudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The counter's lifetime covers only processBlock, so setting up the buffers is not counted.
    const ThreadCallCounter counter;
    processor.processBlock (buffer, midi);
    return (int) counter.heapCalls();
}

void sendEverythingToTheLongestRoom (PlimAudioProcessor& processor)
{
    for (int pad = 0; pad < ParameterTable::numPads; ++pad)
        processor.getParameters()[ParameterTable::padParameterIndex (pad, ParameterTable::padRoom)]->setValue (1.0f);
    processor.setRoom (2);
}
} // namespace

TEST (RoomAllocation, CountingSeesAnAllocationOnThisThread)
{
    long heapCalls = 0;
    char* block = nullptr;
    {
        const ThreadCallCounter counter;
        block = static_cast<char*> (std::malloc (64));
        // Keeps the compiler from moving the allocation past the count.
        asm volatile ("" : : "g"(block) : "memory");
        // The count is read while the counter still exists, and free runs after it is gone, so
        // only the malloc is counted.
        heapCalls = counter.heapCalls();
    }
    std::free (block);
    EXPECT_EQ (heapCalls, 1);
}

// However large a block the host prepared for, and whatever it then sends, the rooms run on
// what prepareToPlay set aside.
TEST (RoomAllocation, NoBlockAllocatesWhateverTheHostPrepared)
{
    for (const int prepared : { 32, 512, 8192, 8193, 16384 })
    {
        PlimAudioProcessor processor;
        processor.prepareToPlay (44100.0, prepared);
        sendEverythingToTheLongestRoom (processor);

        // jmax keeps the third size at least 1; prepared 32 gives 32 / 3 = 10. No size sent is
        // larger than the size prepared.
        for (const int sent : { prepared, 1, 7, 32, juce::jmax (1, prepared / 3) })
        {
            juce::AudioBuffer<float> buffer (2, sent);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60 + sent % 12, (juce::uint8) 120), 0);
            for (int block = 0; block < 3; ++block)
                EXPECT_EQ (heapCallsDuring (processor, buffer, midi), 0) << "prepared " << prepared << ", sent " << sent;
        }
    }
}
