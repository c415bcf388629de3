#pragma once

#include "engine/ParameterSpec.h"

#include <array>

// The 26 settings of a stored reverb character, in block order, and the names of the rooms
// and reverb characters the plug-in offers.
namespace ReverbSettingTable
{
constexpr int numSettings = 26;
constexpr int numRooms = 5;
constexpr int numPresets = 6;

enum Row
{
    preDelay = 0,
    preEqBypass,
    preEqType,
    preEqFrequency,
    preEqQ,
    preEqGain,
    postEqBypass,
    postEqType,
    postEqFrequency,
    postEqQ,
    postEqGain,
    decay,
    damping,
    diffusion,
    spread,
    modRate,
    modDepth,
    reverbType,
    erLrMix,
    dry,
    wet,
    duckerEnabled,
    duckerThreshold,
    duckerAttack,
    duckerRelease,
    bypass
};
} // namespace ReverbSettingTable

extern const std::array<ParameterSpec, ReverbSettingTable::numSettings> reverbSettingSpecs;

// Room k plays the impulse response named roomImpulseResources[k].
extern const std::array<const char*, ReverbSettingTable::numRooms> roomImpulseResources;
extern const std::array<const char*, ReverbSettingTable::numRooms> roomDisplayNames;

// Reverb character k is the stored block named reverbPresetResources[k].
extern const std::array<const char*, ReverbSettingTable::numPresets> reverbPresetResources;
extern const std::array<const char*, ReverbSettingTable::numPresets> reverbPresetDisplayNames;
