#include "engine/ParameterTable.h"
#include "engine/PlimAudioProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>

// This program counts the heap calls each thread makes: every C allocation function is
// replaced by one that counts while the calling thread asks it to and then hands over to
// the C library's own. operator new allocates through malloc, so it is counted too.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
}

namespace
{
thread_local bool countingHeapCalls = false;
thread_local int heapCalls = 0;

void noteHeapCall() noexcept
{
    if (countingHeapCalls)
        ++heapCalls;
}
} // namespace

extern "C"
{
void* malloc (size_t size)
{
    noteHeapCall();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size)
{
    noteHeapCall();
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, size_t size)
{
    noteHeapCall();
    return __libc_realloc (pointer, size);
}

void* memalign (size_t alignment, size_t size)
{
    noteHeapCall();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size)
{
    noteHeapCall();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size)
{
    noteHeapCall();
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : ENOMEM;
}
}

namespace
{
int heapCallsDuring (PlimAudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    heapCalls = 0;
    countingHeapCalls = true;
    processor.processBlock (buffer, midi);
    countingHeapCalls = false;
    return heapCalls;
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
    countingHeapCalls = true;
    heapCalls = 0;
    auto* block = static_cast<char*> (std::malloc (64));
    countingHeapCalls = false;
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
