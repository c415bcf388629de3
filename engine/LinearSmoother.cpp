#include "engine/LinearSmoother.h"

void LinearSmoother::setTarget (float x) noexcept
{
    if (x == target)
        return;

    target = x;
    targetVector.v = _mm_set1_ps (x);

    // A zero-length ramp (an empty host block) has nothing to spread the change over:
    // the new target is simply the output from the next call on.
    if (rampLength <= 0)
    {
        countdown = 0;
        return;
    }

    countdown = rampLength;
    step = (x - current) / (float) rampLength;
}

float LinearSmoother::next() noexcept
{
    if (countdown <= 0)
        return target;

    --countdown;
    current += step;
    return current;
}

Float4 LinearSmoother::nextVector() noexcept
{
    if (countdown <= 0)
        return targetVector;

    --countdown;
    current += step;
    return Float4 { _mm_set1_ps (current) };
}

void LinearSmoother::jumpToTarget() noexcept
{
    current = target;
    step = 0.0f;
    countdown = 0;
}

void LinearSmoother::jumpTo (float x) noexcept
{
    rampLength = 256;
    target = x;
    targetVector.v = _mm_set1_ps (x);
    jumpToTarget();
}
