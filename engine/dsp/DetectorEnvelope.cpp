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
    // Both candidates, then the choice: the comparison then adds nothing to the latency of the
    // recursion through state.
    const float squared = gainDb * gainDb;
    const float attacked = (1.0f - attackCoefficient) * state + attackCoefficient * squared;
    const float released = (1.0f - releaseCoefficient) * state + releaseCoefficient * squared;
    state = squared > state ? attacked : released;

    // A release towards zero would otherwise settle on a subnormal value and stay there.
    if (isSubnormal (state))
        state = 0.0f;

    return state;
}
