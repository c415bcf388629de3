/*
 * Builds every combination of room, reverb character and the two switches by patching the four
 * little-endian integers after the pad settings in copies of the processor's saved state; 5 × 6 ×
 * 4 gives 120 blocks.
 */
#include "StateVariants.h"

#include <cstring>

namespace
{
// Offsets of the four integers that follow the pads' settings.
constexpr int roomOffset = QVSampler::padStateBytes;
constexpr int characterOffset = roomOffset + 4;
constexpr int roomSwitchOffset = roomOffset + 8;
constexpr int reverbSwitchOffset = roomOffset + 12;

void writeInt (juce::MemoryBlock& block, int offset, juce::int32 value)
{
    // swapIfBigEndian reverses the bytes only on big-endian machines, so the stored bytes are
    // always little-endian.
    const auto littleEndian = juce::ByteOrder::swapIfBigEndian ((juce::uint32) value);
    std::memcpy (static_cast<char*> (block.getData()) + offset, &littleEndian, sizeof (littleEndian));
}
} // namespace

std::vector<juce::MemoryBlock> stateForEveryRoomCharacterAndSwitch (PlimAudioProcessor& processor)
{
    juce::MemoryBlock base;
    processor.getStateInformation (base);

    std::vector<juce::MemoryBlock> states;
    for (int room = 0; room < 5; ++room)
        for (int character = 0; character < 6; ++character)
            for (int switches = 0; switches < 4; ++switches)
            {
                // Copies the base block, so each variant differs from it only in the four patched
                // fields.
                auto state = base;
                writeInt (state, roomOffset, room);
                writeInt (state, characterOffset, character);
                // Bit 0 drives the room switch and bit 1 the reverb switch, so switches 0 to 3
                // give off/off, on/off, off/on, on/on.
                writeInt (state, roomSwitchOffset, switches & 1);
                writeInt (state, reverbSwitchOffset, (switches >> 1) & 1);
                states.push_back (std::move (state));
            }
    return states;
}
