#pragma once

#include <atomic>
#include <cstdint>

// The classic platform pseudo-random sequence (values 0 .. 32767, never seeded), shared by
// the whole process. The state is one lock-free atomic, so the audio thread can draw from it.
class PlatformRandom
{
public:
    static constexpr int maxValue = 32767;

    // The next value of the process-wide sequence.
    static int next() noexcept;

    // One step of the generator on a caller's own state.
    static int advance (std::uint32_t& state) noexcept
    {
        state = state * 214013u + 2531011u;
        return (int) ((state >> 16) & 0x7fffu);
    }

private:
    // Advanced with compare-exchange by any thread that draws a value.
    static std::atomic<std::uint32_t> state;
    static_assert (std::atomic<std::uint32_t>::is_always_lock_free, "the audio thread draws from this state");
};
