#pragma once

#include "engine/sampler/KeyMapEntry.h"
#include "engine/sampler/KeysetDescriptor.h"
#include "engine/sampler/PadVoice.h"
#include "engine/sampler/QVInstrument.h"
#include "engine/sampler/SampleSource.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// The 12-pad, one-shot sample player: a note-on strikes pad note mod 12, the pad's key map
// entry picks a sample for the velocity, and one of 32 voices plays it into a stereo bus and
// the room and reverb sends.
//
// Threads: handleMidiMessage, noteOn and renderBlock run on the audio thread and neither
// allocate nor lock. Construction, the key-map operations, prepare, getPadState and
// setPadState run on the host thread, never at the same time as block processing.
class QVSampler : public QVInstrument
{
public:
    static constexpr int numPads = 128;
    static constexpr int numKeysets = 128;
    static constexpr int numVoices = 32;
    static constexpr int numBuses = 4;
    static constexpr int maxBlockFrames = 16384;
    static constexpr int padStateBytes = 4608;

    struct PanGains
    {
        float left = 1.0f;
        float right = 1.0f;
    };

    // Centre keeps both sides at full level; panning turns the far side down to 0.
    static PanGains panGainsFor (float pan) noexcept;

    QVSampler();
    ~QVSampler() override;

    // Key map (host thread, while no voice plays).
    void initKeyMap() noexcept;
    void clearKeyMap() noexcept;
    void releaseKeyMap() noexcept;
    // Null (and nothing added) when the packed sample cannot be decoded safely.
    const SampleSource* addPackedSample (const std::uint8_t* data, std::uint32_t sampleBytes);
    const SampleSource* addWavSample (const std::uint8_t* data, std::int32_t fileBytes);
    // Adds the source to velocities low .. high of key; outside 0 .. 127 nothing is added.
    void assignVelocityRange (std::int32_t key, const SampleSource* source, std::int32_t low, std::int32_t high) noexcept;
    void setPlayMode (std::int32_t key, std::int32_t playMode) noexcept;
    void setKeyset (KeysetDescriptor descriptor);

    // Audio thread.
    void handleMidiMessage (std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                            std::int32_t samplePosition) noexcept override;
    void noteOn (std::int32_t note, std::int32_t velocity, std::int32_t samplePosition) noexcept override;
    // Overwrites the first numFrames (at most maxBlockFrames) frames of the buses and sends.
    void renderBlock (std::int32_t numFrames) noexcept;
    void removeFinishedVoices() noexcept;

    // Host thread.
    void prepare (float newSampleRate) noexcept;
    const std::uint8_t* getPadState (std::int32_t& size) noexcept;
    // Reads a 4,608-byte PadSettings block. A value no row can mean is mended: a non-finite
    // one takes its row's default, a finite one is held inside the row's range; values inside
    // it are kept exactly.
    std::int32_t setPadState (const void* data) noexcept;
    void resetPadSettings() noexcept;

    const PadVoice& getVoice (int index) const noexcept { return voices[(size_t) index]; }
    int getNextVoice() const noexcept { return nextVoice; }
    const PadVoice* getFirstActiveVoice() const noexcept { return activeHead; }

    std::unique_ptr<KeyMapEntry[]> keyMap;
    std::vector<std::unique_ptr<SampleSource>> samples;
    std::vector<KeysetDescriptor> keysetDescriptors;

    // Per-pad settings, indexed by pad. Plain values: block processing writes them before it
    // renders, and setPadState is never run alongside block processing.
    std::array<std::int32_t, numPads> padBus {};
    std::array<PanGains, numPads> padPanGains {};
    std::array<float, numPads> padPan {};
    std::array<float, numPads> padGain {};
    std::array<float, numPads> padDynamics {};
    std::array<float, numPads> padPitch {};
    std::array<float, numPads> padVelocityFloor {};
    std::array<float, numPads> padRoomSend {};
    std::array<float, numPads> padReverbSend {};
    std::array<float, numPads> padReserved {};

    // Pad strikes for the editor: the audio thread stores 1 when a pad is struck; the editor
    // takes each flag with exchange (0), so no strike between its read and its clear is lost.
    std::array<std::atomic<std::uint8_t>, numPads> padTriggered {};

    // Set by prepare.
    float sampleRate = 44100.0f;

    // Filled by renderBlock: four interleaved stereo buses of maxBlockFrames frames and four
    // send signals of maxBlockFrames samples. The processor reads bus 0 and the sends.
    std::array<std::unique_ptr<float[]>, numBuses> busBuffers;
    std::unique_ptr<float[]> roomSendL;
    std::unique_ptr<float[]> roomSendR;
    std::unique_ptr<float[]> reverbSendL;
    std::unique_ptr<float[]> reverbSendR;

private:
    std::array<PadVoice, numVoices> voices;
    PadVoice* activeHead = nullptr;
    PadVoice* activeTail = nullptr;
    int nextVoice = 0;
    std::array<std::uint8_t, padStateBytes> padStateBuffer {};

    PadVoice& findVoice() noexcept;
    void unlink (PadVoice& voice) noexcept;
    void append (PadVoice& voice) noexcept;
    void clearOutputs (int numFrames) noexcept;
    std::array<float, numPads>* floatArrayOfPadState (int row) noexcept;

    QVSampler (const QVSampler&) = delete;
    QVSampler& operator= (const QVSampler&) = delete;
};
