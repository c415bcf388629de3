#include "support/ThreadCallCounter.h"
#include "support/HostTraffic.h"
#include "support/StateVariants.h"

#include "engine/PlimAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
constexpr int blocksPerMaximum = 300;

struct AudioThreadCalls
{
    long heapCalls = 0;
    long mutexLocks = 0;
    int blocksWithHeapCalls = 0;
    int firstBlockSizeWithHeapCalls = 0;
};

// The host's side of one block: automation and notes are prepared before the callback, and the
// callback lock is held around processBlock as every wrapper holds it; only what happens inside
// processBlock is counted.
void runBlock (PlimAudioProcessor& processor, HostTraffic& host, juce::AudioBuffer<float>& buffer,
               juce::MidiBuffer& midi, int numSamples, AudioThreadCalls& calls)
{
    host.moveEveryParameter (processor);
    host.writeNotes (midi, numSamples);
    buffer.setSize (2, numSamples, false, false, true);

    const juce::ScopedLock callbackLock (processor.getCallbackLock());
    const ThreadCallCounter counter;
    processor.processBlock (buffer, midi);

    if (counter.heapCalls() > 0 && calls.blocksWithHeapCalls++ == 0)
        calls.firstBlockSizeWithHeapCalls = numSamples;
    calls.heapCalls += counter.heapCalls();
    calls.mutexLocks += counter.mutexLocks();
}

class AudioThreadAllocation : public ::testing::TestWithParam<int>
{
};
} // namespace

// The audio thread may neither allocate nor wait on a lock: either can stall it past its
// deadline. Restores of every room and character run meanwhile on another thread.
TEST_P (AudioThreadAllocation, ProcessBlockMakesNoHeapCallAndTakesNoLock)
{
    const int maximumBlockSize = GetParam();
    PlimAudioProcessor processor;
    processor.prepareToPlay (48000.0, maximumBlockSize);
    const auto states = stateForEveryRoomCharacterAndSwitch (processor);

    juce::AudioBuffer<float> buffer (2, maximumBlockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    HostTraffic host ((unsigned) maximumBlockSize);
    AudioThreadCalls calls;

    std::atomic<bool> audioRunning { true };
    std::thread restorer ([&] {
        for (size_t next = 0; audioRunning.load(); next = (next + 1) % states.size())
            processor.setStateInformation (states[next].getData(), (int) states[next].getSize());
    });

    for (int block = 0; block < blocksPerMaximum; ++block)
        runBlock (processor, host, buffer, midi, host.nextBlockSize (maximumBlockSize), calls);

    audioRunning.store (false);
    restorer.join();

    EXPECT_EQ (calls.heapCalls, 0) << calls.blocksWithHeapCalls << " of " << blocksPerMaximum
                                   << " blocks made heap calls, the first of " << calls.firstBlockSizeWithHeapCalls
                                   << " samples";
    EXPECT_EQ (calls.mutexLocks, 0);
}

INSTANTIATE_TEST_SUITE_P (PreparedMaxima, AudioThreadAllocation,
                          ::testing::Values (32, 64, 480, 4096, 8192, 8193, 16384),
                          [] (const auto& info) { return "Maximum" + std::to_string (info.param); });
