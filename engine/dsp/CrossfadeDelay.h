#pragma once

#include "engine/dsp/FractionalDelay.h"

// A line read through two slots whose weights cross-fade, so that a delay change is heard as a
// 4096-sample linear fade instead of a jump: the reverb's pre-delay. A slot lane whose delay is
// below one sample interpolates towards the current input, so a delay of 0 passes the input
// through while fading as well as once settled. Outside a fade the old slot weighs exactly 0, so
// only the newest slot is read, its read carried from tick to tick.
class CrossfadeDelay : public FractionalDelay
{
public:
    static constexpr int fadeLength = 4096;

    Float4 tick (Float4 input) noexcept;

    // count ticks: outputs[i] = tick (input[i]); outputs may be the input.
    void tickBlock (const Float4* input, Float4* outputs, int count) noexcept;

    // Fades from the delay heard now to d over the next fadeLength ticks (restarting a running fade).
    void crossfadeTo (Float4 d) noexcept;

    // d at once, without a fade.
    void jumpToDelay (Float4 d) noexcept;

    bool isFading() const noexcept { return fadeRemaining > 0; }
    int getFadeRemaining() const noexcept { return fadeRemaining; }
    int getActiveSlot() const noexcept { return activeSlot; }
    Float4 getSlotWeight (int slot) const noexcept { return slotWeight[slot]; }
    Float4 getSlotDelay (int slot) const noexcept { return slotDelay[slot]; }

    // Weight change per fade tick.
    Float4 fadeStep { splat (1.0f / (float) fadeLength) };

private:
    Float4 readSlot (int slot, Float4 input) noexcept;
    Float4 readBothSlots (Float4 input) noexcept;
    Float4 readActiveSlot (Float4 input) noexcept;
    void placeActiveRead() noexcept;
    bool readsOnlyTheActiveSlot() const noexcept { return fadeRemaining <= 0 && ! zeroDelay && hasFrames(); }
    void runActiveSlot (const Float4* input, Float4* outputs, int count) noexcept;
    bool activeReadIsPlaced() const noexcept { return activeReadPlaced && placedAtRewind == getRewindCount(); }

    Float4 output {};
    Float4 slotDelay[2] {};
    Float4 slotWeight[2] {};
    int activeSlot = 0;
    int fadeRemaining = 0;
    bool zeroDelay = false;

    // The line's read fields hold the active slot's read, placed after the line's rewind count.
    bool activeReadPlaced = false;
    unsigned placedAtRewind = 0;
};
