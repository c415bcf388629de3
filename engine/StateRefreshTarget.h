#pragma once

// Implemented by an editor that shows state the processor can restore; the processor asks
// the open editor to bring itself up to date after a restore, on the message thread.
class StateRefreshTarget
{
public:
    virtual ~StateRefreshTarget() = default;
    virtual void refreshFromProcessor() = 0;
};
