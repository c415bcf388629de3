#include "support/ThreadCallCounter.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace
{
// Keeps the compiler from removing an allocation whose memory is never used.
void escape (void* pointer)
{
    asm volatile ("" : : "g"(pointer) : "memory");
}

struct alignas (64) OverAligned
{
    char byte;
};

void allocateEveryWay()
{
    auto* single = new int (1);
    escape (single);
    delete single;
    void* block = std::malloc (16);
    escape (block);
    std::free (block);
    auto* aligned = new OverAligned();
    escape (aligned);
    delete aligned;
}

void lockEveryWay()
{
    std::mutex mutex;
    mutex.lock();
    mutex.unlock();
    juce::CriticalSection section;
    const juce::ScopedLock lock (section);
}
} // namespace

// The allocation test is only as good as its counter: it must see every route to the heap and
// to a lock, and only those of its own thread.
TEST (ThreadCallCounter, SeesHeapCallsAndLocksOfItsOwnThreadOnly)
{
    struct Case
    {
        const char* name;
        std::function<void()> work;
        long heapCalls;
        long mutexLocks;
    };
    const Case cases[] = {
        { "new, malloc and aligned new with their releases", allocateEveryWay, 6, 0 },
        { "std::mutex and juce::CriticalSection", lockEveryWay, 0, 2 },
    };

    for (const auto& c : cases)
    {
        const ThreadCallCounter counter;
        c.work();
        EXPECT_EQ (counter.heapCalls(), c.heapCalls) << c.name;
        EXPECT_EQ (counter.mutexLocks(), c.mutexLocks) << c.name;
    }

    std::atomic<bool> go { false };
    std::thread other ([&] {
        while (! go.load())
            std::this_thread::yield();
        allocateEveryWay();
        lockEveryWay();
    });
    const ThreadCallCounter counter;
    go.store (true);
    other.join();
    EXPECT_EQ (counter.heapCalls(), 0) << "another thread's calls";
    EXPECT_EQ (counter.mutexLocks(), 0) << "another thread's calls";
}
