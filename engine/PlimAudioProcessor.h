#pragma once

#include "engine/LinearSmoother.h"
#include "engine/ParameterTable.h"
#include "engine/RoomConvolution.h"
#include "engine/dsp/AlgorithmicReverb.h"
#include "engine/dsp/Float4.h"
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

    // Audio thread only.
    int scopeWriteIndex = 0;

    // The last 256 output frames before the master gain, each {left, right, 0, 0}. The audio
    // thread writes one whole entry per sample; the editor's timer reads and scales them in
    // place, and a frame seen half old for one tick only moves one dot of the scope.
    std::unique_ptr<Float4[]> scopeBuffer;

    // Written by state restore only; they gate nothing on the audio thread.
    bool roomEnabled = false;
    bool reverbEnabled = false;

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

    // Audio thread, and prepareToPlay.
    LinearSmoother masterGain;
    LinearSmoother reverbReturn;

private:
    std::array<juce::RangedAudioParameter*, ParameterTable::numParameters> parameters {};

    void addHostParameters();
    float parameterValue (int index) const noexcept;
    static float masterGainFor (float masterVolume) noexcept;
    void loadRoomImpulses();
    void setUpMasterSection();
    void prepareRooms (double sampleRate);
    void writeStageSettings (int numSamples) noexcept;
    void writePadSettings() noexcept;
    void renderChain (const juce::MidiBuffer& midi, float* left, float* right, int numSamples) noexcept;
    void passMidiToSampler (juce::MidiBufferIterator& event, juce::MidiBufferIterator end, int sliceStart,
                            int sliceEnd, bool isLastSlice) noexcept;
    void runRoomStage (int numFrames) noexcept;
    void runReverbStage (int numFrames) noexcept;
    // The six host parameter values of each pad, as the sampler's pad arrays give them.
    using PadParameterValues = std::array<std::array<float, ParameterTable::rowsPerPad>, ParameterTable::numPads>;

    void restoreStoredFields (const juce::uint8* bytes, int size, PadParameterValues& restoredPads);
    PadParameterValues padParameterValues() const noexcept;
    void pushPadsToParameters (const PadParameterValues& values);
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
    void publishOutput (float* left, float* right, int numSamples) noexcept;
    static void raisePeak (std::atomic<float>& peak, float candidate) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlimAudioProcessor)
};
