#pragma once

#include "engine/PlimAudioProcessor.h"

#include <vector>

// The processor's current state block once for every room, every reverb character and every
// setting of the room and reverb switches, in an order that turns each switch on again and
// again.
std::vector<juce::MemoryBlock> stateForEveryRoomCharacterAndSwitch (PlimAudioProcessor& processor);
