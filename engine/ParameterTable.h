#pragma once

#include "engine/ParameterSpec.h"

#include <array>

// The 79 host parameters in host order: seven master rows, then six rows for each of the
// twelve pads. Every row runs from 0 to 1.
namespace ParameterTable
{
constexpr int numMasterParameters = 7;
constexpr int numPads = 12;
constexpr int rowsPerPad = 6;
constexpr int numParameters = numMasterParameters + numPads * rowsPerPad;

enum MasterRow { reverbLevel = 0, reverbDecay, bass, mid, treble, compression, masterVolume };
enum PadRow { padPan = 0, padGain, padDynamics, padRoom, padReverb, padPitch };

constexpr int padParameterIndex (int pad, int row) noexcept { return numMasterParameters + rowsPerPad * pad + row; }

// The host identifier of a row: its index in decimal followed directly by its name.
std::string identifierFor (const ParameterSpec& spec);
}

extern const std::array<ParameterSpec, ParameterTable::numParameters> parameterSpecs;
