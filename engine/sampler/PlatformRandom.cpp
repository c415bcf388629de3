/*
 * Draws lock-free: each try advances a copy of the state it read, and compare-exchange retries
 * until no other thread changed it meanwhile.
 */
#include "engine/sampler/PlatformRandom.h"

std::atomic<std::uint32_t> PlatformRandom::state { 1u };

int PlatformRandom::next() noexcept
{
    std::uint32_t expected = state.load (std::memory_order_relaxed);
    std::uint32_t advanced;
    int value;
    do
    {
        advanced = expected;
        value = advance (advanced);
    } while (! state.compare_exchange_weak (expected, advanced, std::memory_order_relaxed));
    return value;
}
