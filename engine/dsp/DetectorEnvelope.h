#pragma once

// Smooths a compressor's squared gain reduction (dB squared) with separate attack and release
// one-pole coefficients; times are in seconds.
class DetectorEnvelope
{
public:
    // 1 for a zero time (instant), else 1 - exp (-1 / (rate * time)).
    static float coefficientFor (float seconds, int sampleRate) noexcept;

    void setAttack (float seconds, int sampleRate) noexcept;
    void setRelease (float seconds, int sampleRate) noexcept;

    // Recomputes both coefficients from the stored times.
    void setSampleRate (int sampleRate) noexcept;

    // Follows gainDb squared and returns the new state.
    float follow (float gainDb) noexcept;

    float attackTime = 0.0f;
    float releaseTime = 0.0f;
    float attackCoefficient = 1.0f;
    float releaseCoefficient = 1.0f;
    float state = 0.0f;
};
