/*
 * Copies the engine's scope ring into the editor's fading trail. A slot's block number, read with
 * acquire order, shows whether the audio thread wrote that frame since the last take.
 */
#include "editor/ScopeTrail.h"

#include "engine/dsp/Float4Ops.h"

void ScopeTrail::take (const PlimAudioProcessor::ScopeFrame* ring) noexcept
{
    for (int i = 0; i < frameCount; ++i)
    {
        const auto& frame = ring[i];
        auto& copy = faded[(size_t) i];
        const auto block = frame.block.load (std::memory_order_acquire);

        if (block != takenBlocks[(size_t) i])
        {
            takenBlocks[(size_t) i] = block;
            copy.v = _mm_setr_ps (frame.left.load (std::memory_order_relaxed),
                                  frame.right.load (std::memory_order_relaxed), 0.0f, 0.0f);
        }

        // Every slot fades on every tick, so a newly taken frame already starts at 0.9 of its
        // level.
        copy = copy * fadePerTick;
    }
}
