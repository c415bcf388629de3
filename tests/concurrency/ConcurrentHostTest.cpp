#include "support/HostTraffic.h"
#include "support/StateVariants.h"
#include "support/isFinite.h"

#include "engine/PlimAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

// JUCE's own message-queue step (modal loops are off, so runDispatchLoopUntil is not built).
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
constexpr int restoreRounds = 3;
constexpr int stateBytes = 4652;

// A host's audio callback: automation and notes, then the block under the callback lock.
void playUntil (const std::atomic<bool>& finished, PlimAudioProcessor& processor, int maximumBlockSize,
                std::atomic<int>& nonFiniteBlocks)
{
    HostTraffic host (11);
    juce::AudioBuffer<float> buffer (2, maximumBlockSize);
    juce::MidiBuffer midi;
    while (! finished.load())
    {
        const int numSamples = host.nextBlockSize (maximumBlockSize);
        host.moveEveryParameter (processor);
        host.writeNotes (midi, numSamples);
        buffer.setSize (2, numSamples, false, false, true);
        {
            const juce::ScopedLock callbackLock (processor.getCallbackLock());
            processor.processBlock (buffer, midi);
        }
        if (! isFinite (buffer))
            ++nonFiniteBlocks;
    }
}

void dispatchPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}
} // namespace

// Everything a host may do at once: the audio thread plays, one thread restores every room,
// character and switch setting, another saves, and the editor's timer reads the engine on the
// message thread (this one). Built with ThreadSanitizer, any data race among them is a report.
TEST (ConcurrentHost, PlayRestoreSaveAndEditorTimerAtOnce)
{
    constexpr int maximumBlockSize = 512;
    PlimAudioProcessor processor;
    processor.prepareToPlay (48000.0, maximumBlockSize);
    const auto states = stateForEveryRoomCharacterAndSwitch (processor);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto* editorTimer = dynamic_cast<juce::Timer*> (editor.get());
    ASSERT_NE (editorTimer, nullptr);

    std::atomic<bool> restoresDone { false };
    std::atomic<int> nonFiniteBlocks { 0 };
    std::atomic<int> malformedSaves { 0 };

    std::thread audio ([&] { playUntil (restoresDone, processor, maximumBlockSize, nonFiniteBlocks); });
    std::thread saver ([&] {
        while (! restoresDone.load())
        {
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            if (saved.getSize() != (size_t) stateBytes)
                ++malformedSaves;
        }
    });
    std::thread restorer ([&] {
        for (int round = 0; round < restoreRounds; ++round)
            for (const auto& state : states)
                processor.setStateInformation (state.getData(), (int) state.getSize());
        restoresDone.store (true);
    });

    while (! restoresDone.load())
    {
        editorTimer->timerCallback();
        dispatchPendingMessages();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    restorer.join();
    saver.join();
    audio.join();
    dispatchPendingMessages();

    // Closed the way a host closes it.
    processor.editorBeingDeleted (editor.get());
    editor.reset();

    EXPECT_EQ (nonFiniteBlocks.load(), 0);
    EXPECT_EQ (malformedSaves.load(), 0);
}
