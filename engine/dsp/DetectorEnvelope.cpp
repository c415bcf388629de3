#include "engine/dsp/DetectorEnvelope.h"

#include "engine/dsp/Float4Ops.h"

#include <cmath>

float DetectorEnvelope::coefficientFor (float seconds, int sampleRate) noexcept
{
    if (seconds == 0.0f)
        return 1.0f;

    const float exponent = -1.0f / ((float) sampleRate * seconds);
    return (float) (1.0 - std::exp ((double) exponent));
}

void DetectorEnvelope::setAttack (float seconds, int sampleRate) noexcept
{
    attackTime = seconds;
    attackCoefficient = coefficientFor (seconds, sampleRate);
}

void DetectorEnvelope::setRelease (float seconds, int sampleRate) noexcept
{
    releaseTime = seconds;
    releaseCoefficient = coefficientFor (seconds, sampleRate);
}

void DetectorEnvelope::setSampleRate (int sampleRate) noexcept
{
    setAttack (attackTime, sampleRate);
    setRelease (releaseTime, sampleRate);
}

float DetectorEnvelope::follow (float gainDb) noexcept
{
    const float squared = gainDb * gainDb;
    const float k = squared > state ? attackCoefficient : releaseCoefficient;
    state = (1.0f - k) * state + k * squared;

    // A release towards zero would otherwise settle on a subnormal value and stay there.
    if (isSubnormal (state))
        state = 0.0f;

    return state;
}
