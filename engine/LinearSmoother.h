#pragma once

#include "engine/dsp/Float4.h"

// A setting whose changes reach the signal as a straight-line ramp of rampLength steps.
// Held by value inside its owner; owned and touched by one thread at a time.
class LinearSmoother
{
public:
    float current = 0.0f;
    float target = 0.0f;
    Float4 targetVector { _mm_setzero_ps() };
    float step = 0.0f;
    int countdown = 0;
    int rampLength = 256;

    void setTarget (float x) noexcept;
    float next() noexcept;
    Float4 nextVector() noexcept;
    bool isRamping() const noexcept { return countdown > 0; }
    void jumpToTarget() noexcept;

    // Sets a new value with no ramp and the standard 256-step ramp length for later changes.
    void jumpTo (float x) noexcept;
};
