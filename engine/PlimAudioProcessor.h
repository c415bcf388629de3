#pragma once

#include "engine/LinearSmoother.h"
#include "engine/ParameterTable.h"
#include "engine/RoomConvolution.h"
#include "engine/dsp/AlgorithmicReverb.h"
#include "engine/dsp/PelkProcessor.h"
#include "engine/sampler/InstrumentBuilder.h"
#include "engine/sampler/QVSampler.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

class PlimAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int scopeLength = 256;

    PlimAudioProcessor();
    ~PlimAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Room and reverb character; not host parameters. setRoom and setReverbPreset may be
    // called from the message thread while audio runs; setRoomEnabled only by state restore.
    void setRoom (int index);
    void setRoomEnabled (bool enabled);
    void setReverbPreset (int index);
    void applyReverbPreset (const char* data, int size);

    // Largest absolute output sample per side since the editor last looked. The audio thread
    // raises them with a compare-exchange; the editor takes them with exchange (0).
    std::atomic<float> peakLeft { 0.0f };
    std::atomic<float> peakRight { 0.0f };

    // One output frame of the scope ring, {left, right} (its other two lanes are always 0), and
    // the number of the block that wrote it, by which the editor tells a new frame from one it
    // has already shown. The audio thread stores the pair relaxed, then the block with release;
    // the editor loads the block with acquire, then the pair relaxed, so a frame it takes as new
    // is never older than its block.
    struct ScopeFrame
    {
        std::atomic<float> left { 0.0f };
        std::atomic<float> right { 0.0f };
        std::atomic<juce::uint32> block { 0 };
    };

    static_assert (std::atomic<float>::is_always_lock_free && std::atomic<juce::uint32>::is_always_lock_free,
                   "the scope ring is handed over without locks");

    // Audio thread only.
    int scopeWriteIndex = 0;

    // The last 256 output frames before the master gain. Only the audio thread writes them, lane
    // by lane through the atomics of ScopeFrame; the editor's timer only reads them and fades a
    // copy of its own.
    std::unique_ptr<ScopeFrame[]> scopeBuffer;

    // Written by state restore and read by state save, on whatever threads the host uses for
    // them; both run under stateLock, so a save sees them together with the rest of one state.
    // They gate nothing on the audio thread.
    std::atomic<bool> roomEnabled { false };
    std::atomic<bool> reverbEnabled { false };

    // Written by prepareToPlay, which hosts never run alongside processBlock.
    double engineSampleRate = 44100.0;

    // Written by the pickers and state restore, read once per block by the audio thread.
    std::atomic<int> roomIndex { 0 };
    std::atomic<int> reverbPresetIndex { 0 };

    // Engine stages, in construction order. The audio thread runs them; construction,
    // prepareToPlay and state restore (under the callback lock) are the only other writers,
    // apart from the reverb's preset requests, which it hands over through atomics.
    InstrumentBuilder instrumentBuilder { sampler };
    QVSampler sampler; // the editor takes its padTriggered flags with exchange
    std::array<RoomConvolution, 5> rooms;
    AlgorithmicReverb reverb { 0.01f, 1.3f, 0.8f, 0.7f, 0.2f };
    PelkProcessor masterSection { 44100.0f };

    // Audio thread; prepareToPlay and state restore (under the callback lock) jump them.
    LinearSmoother masterGain;
    LinearSmoother reverbReturn;

private:
    std::array<juce::RangedAudioParameter*, ParameterTable::numParameters> parameters {};

    // The last finite value read from each parameter, its default until then. Any thread that
    // reads a parameter (audio, prepare, save, restore) may refresh it; each entry is handed
    // over on its own.
    std::array<std::atomic<float>, ParameterTable::numParameters> lastFiniteValues {};

    // Makes a save and a restore exclusive, so a save taken during a restore is all old or all
    // new. Never taken on the audio thread; taken before the callback lock where both are held.
    juce::CriticalSection stateLock;

    void addHostParameters();
    float parameterValue (int index) noexcept;
    static float masterGainFor (float masterVolume) noexcept;
    void loadRoomImpulses();
    void setUpMasterSection();
    void prepareRooms (double sampleRate);
    void writeStageSettings (int numSamples) noexcept;
    void startStagesAtTheirParameters() noexcept;
    void writePadSettings() noexcept;
    void renderChain (const juce::MidiBuffer& midi, float* left, float* right, int numSamples) noexcept;
    void passMidiToSampler (juce::MidiBufferIterator& event, juce::MidiBufferIterator end, int sliceStart,
                            int sliceEnd, bool isLastSlice) noexcept;
    void runRoomStage (int numFrames) noexcept;
    void runReverbStage (int numFrames) noexcept;
    static bool allFinite (const float* samples, int numSamples) noexcept;
    void silenceAndClearStages (float* left, float* right, int numSamples) noexcept;
    // The six host parameter values of each pad, as the sampler's pad arrays give them.
    using PadParameterValues = std::array<std::array<float, ParameterTable::rowsPerPad>, ParameterTable::numPads>;

    void restoreStoredFields (const juce::uint8* bytes, int size);
    void restoreMasterParameters (const juce::uint8* masterValues);
    void restorePadParameters();
    void notifyHostOfAllParameters();
    PadParameterValues padParameterValues() const noexcept;
    void refreshOpenEditor();
    void refreshEditorNow();

    // Carries an editor refresh requested off the message thread over to it.
    class EditorRefresh : public juce::AsyncUpdater
    {
    public:
        explicit EditorRefresh (PlimAudioProcessor& owner);
        void handleAsyncUpdate() override;

    private:
        PlimAudioProcessor& processor;
    };

    EditorRefresh editorRefresh { *this };
    static juce::int32 readInt32 (const juce::uint8* data) noexcept;
    static float readFloat (const juce::uint8* data) noexcept;
    void publishOutput (float* left, float* right, int numSamples) noexcept;
    void clearScopeIfRequested() noexcept;
    void writeScopeFrame (int index, float left, float right) noexcept;

    // Set by prepareToPlay on whatever thread the host uses; the audio thread takes it at its
    // next block and clears the scope ring there, so the ring keeps its one writer.
    std::atomic<bool> scopeClearRequested { false };
    // Audio thread only: counts blocks, to stamp the scope frames each one writes.
    juce::uint32 scopeBlock = 0;
    static void raisePeak (std::atomic<float>& peak, float candidate) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlimAudioProcessor)
};
