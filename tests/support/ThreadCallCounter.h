#pragma once

// Counts, on the calling thread only, the heap calls (every global allocation function and
// the C allocator behind it) and the pthread_mutex_lock calls made while an instance is alive.
// The test program that links ThreadCallCounter.cpp replaces those functions for the whole
// process, so calls from JUCE and the standard library are counted too.
class ThreadCallCounter
{
public:
    ThreadCallCounter() noexcept;
    ~ThreadCallCounter();

    long heapCalls() const noexcept;
    long mutexLocks() const noexcept;

    ThreadCallCounter (const ThreadCallCounter&) = delete;
    ThreadCallCounter& operator= (const ThreadCallCounter&) = delete;

private:
    long heapCallsAtStart;
    long mutexLocksAtStart;
};
