#include "engine/LinearSmoother.h"

#include "engine/dsp/Float4Ops.h"

void LinearSmoother::setTarget (float x) noexcept
{
    if (x == target)
        return;

    target = x;
    targetVector = splat (x);

    // A zero-length ramp (an empty host block) has nothing to spread the change over:
    // the new target is the output from the next call on, and a later ramp starts there.
    if (rampLength <= 0)
    {
        jumpToTarget();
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
    return splat (current);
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
    targetVector = splat (x);
    jumpToTarget();
}
