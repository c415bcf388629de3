#include "engine/PlimAudioProcessor.h"

#include "engine/ReverbSettingTable.h"
#include "engine/StateRefreshTarget.h"
#include "resources/EmbeddedResources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// The pads, four int32 fields (room, reverb character, room switch, reverb switch), then the
// seven master parameter values.
constexpr int masterValuesOffset = QVSampler::padStateBytes + 4 * 4;
constexpr int pluginStateBytes = masterValuesOffset + ParameterTable::numMasterParameters * 4;

void appendInt32 (juce::MemoryBlock& block, juce::int32 value)
{
    const auto littleEndian = juce::ByteOrder::swapIfBigEndian ((juce::uint32) value);
    block.append (&littleEndian, sizeof (littleEndian));
}

void appendFloat (juce::MemoryBlock& block, float value)
{
    juce::int32 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    appendInt32 (block, bits);
}
} // namespace

PlimAudioProcessor::PlimAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    addHostParameters();

    scopeBuffer.reset (new ScopeFrame[scopeLength]);

    instrumentBuilder.build ({});
    setReverbPreset (0);
    reverb.setDecayTarget (2.0f);
    loadRoomImpulses();
    setUpMasterSection();

    if (EmbeddedResources::defaultpads_mxrSize == QVSampler::padStateBytes)
        sampler.setPadState (EmbeddedResources::defaultpads_mxr);
}

PlimAudioProcessor::~PlimAudioProcessor() = default;

void PlimAudioProcessor::addHostParameters()
{
    for (const auto& spec : parameterSpecs)
    {
        auto* parameter = new juce::AudioParameterFloat (
            juce::ParameterID { ParameterTable::identifierFor (spec), 1 },
            spec.name,
            juce::NormalisableRange<float> (0.0f, 1.0f, 0.0f, 1.0f),
            toNormalised (spec, spec.defaultAsFloat()));
        parameters[(size_t) spec.index] = parameter;
        lastFiniteValues[(size_t) spec.index].store (parameter->get());
        addParameter (parameter);
    }
}

void PlimAudioProcessor::loadRoomImpulses()
{
    for (size_t k = 0; k < rooms.size(); ++k)
    {
        int size = 0;
        if (const char* data = findEmbeddedResource (roomImpulseResources[k], size))
            rooms[k].loadImpulseResponse (data, (size_t) size);
    }
}

void PlimAudioProcessor::setUpMasterSection()
{
    masterSection.setDrive (0.35f);
    masterSection.compressionAmount.setTarget (1.0f);
    masterSection.updateBands();
    masterSection.outputGain.setTarget (1.0f);
    masterSection.bassWeight.setTarget (1.0f);
    masterSection.midWeight.setTarget (1.0f);
    masterSection.trebleWeight.setTarget (1.0f);
    masterSection.setBandSet (0.0f);
    masterSection.updateBands();
    masterSection.setCompressionMode (1.0f);
    masterSection.makeupAmount.setTarget (0.0f);
}

// A host may write a NaN (the parameter's range clamp lets it through); the chain then keeps
// the value it last heard.
float PlimAudioProcessor::parameterValue (int index) noexcept
{
    auto& lastFinite = lastFiniteValues[(size_t) index];
    const float value = parameters[(size_t) index]->getValue();
    if (! std::isfinite (value))
        return lastFinite.load (std::memory_order_relaxed);

    lastFinite.store (value, std::memory_order_relaxed);
    return value;
}

float PlimAudioProcessor::masterGainFor (float masterVolume) noexcept
{
    return 2.0f * std::pow (masterVolume, 2.0f);
}

const juce::String PlimAudioProcessor::getName() const { return "Plim"; }

//==============================================================================
void PlimAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const double engineRate = juce::jmax (44100.0, sampleRate);

    peakLeft.store (0.0f);
    peakRight.store (0.0f);
    scopeClearRequested.store (true, std::memory_order_relaxed);

    engineSampleRate = engineRate;
    reverb.setSampleRate ((float) engineRate);
    prepareRooms (engineRate);
    sampler.prepare ((float) engineRate);
    masterSection.setSampleRate ((float) engineRate);
    startStagesAtTheirParameters();
}

// The rooms work in their own short partitions, so the host's maximum block size plays no part.
void PlimAudioProcessor::prepareRooms (double sampleRate)
{
    for (auto& room : rooms)
        room.prepare (sampleRate);
}

void PlimAudioProcessor::releaseResources() {}

//==============================================================================
void PlimAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    writeStageSettings (numSamples);

    // Only a stereo output is accepted; a host that passes anything narrower gets silence.
    const int outputChannels = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());
    for (int channel = getTotalNumInputChannels(); channel < outputChannels; ++channel)
        buffer.clear (channel, 0, numSamples);

    if (buffer.getNumChannels() < 2)
        return;

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    writePadSettings();
    renderChain (midi, left, right, numSamples);
    masterSection.process (left, right, left, right, numSamples);
    if (! (allFinite (left, numSamples) && allFinite (right, numSamples)))
        silenceAndClearStages (left, right, numSamples);
    publishOutput (left, right, numSamples);
}

// Branch-free, so the one pass over the block vectorises: a sample whose exponent bits are all
// set is an infinity or a NaN.
bool PlimAudioProcessor::allFinite (const float* samples, int numSamples) noexcept
{
    constexpr std::uint32_t exponentBits = 0x7f800000u;
    std::uint32_t nonFinite = 0;
    for (int i = 0; i < numSamples; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, samples + i, sizeof (bits));
        nonFinite |= (std::uint32_t) ((bits & exponentBits) == exponentBits);
    }
    return nonFinite == 0;
}

// A NaN or an infinity that reached a stage would stay in its feedback for good. The block is
// dropped and every stage that feeds back starts again from silence, so the next block plays.
void PlimAudioProcessor::silenceAndClearStages (float* left, float* right, int numSamples) noexcept
{
    std::fill_n (left, numSamples, 0.0f);
    std::fill_n (right, numSamples, 0.0f);
    for (auto& room : rooms)
        room.reset();
    reverb.clear();
    masterSection.clear();
}

void PlimAudioProcessor::writeStageSettings (int numSamples) noexcept
{
    using namespace ParameterTable;

    masterGain.rampLength = numSamples;
    masterGain.setTarget (masterGainFor (parameterValue (masterVolume)));

    reverbReturn.rampLength = numSamples;
    reverbReturn.setTarget (2.0f * parameterValue (reverbLevel));
    reverb.setDecayTarget (0.2f + 4.8f * parameterValue (reverbDecay));

    masterSection.compressionAmount.rampLength = 256;
    masterSection.compressionAmount.setTarget (0.5f * parameterValue (compression));
    masterSection.updateBands();
    for (auto [weight, row] : { std::pair { &masterSection.bassWeight, bass },
                                std::pair { &masterSection.midWeight, mid },
                                std::pair { &masterSection.trebleWeight, treble } })
    {
        weight->rampLength = 256;
        weight->setTarget (2.0f * parameterValue (row));
    }
}

// Prepare and restore start every ramp of the chain at what the host parameters ask for now,
// so a ramp only ever runs between two settings the user chose.
void PlimAudioProcessor::startStagesAtTheirParameters() noexcept
{
    writeStageSettings (256);
    masterGain.jumpToTarget();
    reverbReturn.jumpToTarget();
    reverb.requestSettle();
    masterSection.resetSmoothers();
    masterSection.updateBands();
}

void PlimAudioProcessor::writePadSettings() noexcept
{
    using namespace ParameterTable;

    for (int pad = 0; pad < numPads; ++pad)
    {
        const float pan = parameterValue (padParameterIndex (pad, padPan));
        sampler.padPan[(size_t) pad] = pan;
        sampler.padPanGains[(size_t) pad] = QVSampler::panGainsFor (pan);
        sampler.padGain[(size_t) pad] = parameterValue (padParameterIndex (pad, padGain));
        sampler.padDynamics[(size_t) pad] = 1.0f + 7.0f * parameterValue (padParameterIndex (pad, padDynamics));
        sampler.padRoomSend[(size_t) pad] = 2.0f * parameterValue (padParameterIndex (pad, padRoom));
        sampler.padReverbSend[(size_t) pad] = 2.0f * parameterValue (padParameterIndex (pad, padReverb));
        sampler.padPitch[(size_t) pad] = parameterValue (padParameterIndex (pad, padPitch)) + 0.5f;
    }
}

// The sampler's mix buffers hold maxBlockFrames frames, so a longer host block runs through
// the sampler, the room and the reverb in slices, each taking the MIDI events that fall inside
// it at positions relative to the slice. Events at or past the end of the block stay with the
// last slice, so their voices wait.
void PlimAudioProcessor::renderChain (const juce::MidiBuffer& midi, float* left, float* right,
                                      int numSamples) noexcept
{
    auto event = midi.cbegin();
    int sliceStart = 0;

    do
    {
        const int sliceLength = juce::jmin (QVSampler::maxBlockFrames, numSamples - sliceStart);
        const int sliceEnd = sliceStart + sliceLength;
        passMidiToSampler (event, midi.cend(), sliceStart, sliceEnd, sliceEnd >= numSamples);
        sampler.renderBlock (sliceLength);
        runRoomStage (sliceLength);
        runReverbStage (sliceLength);

        const float* bus = sampler.busBuffers[0].get();
        for (int i = 0; i < sliceLength; ++i)
        {
            left[sliceStart + i] = bus[2 * i];
            right[sliceStart + i] = bus[2 * i + 1];
        }
        sliceStart = sliceEnd;
    } while (sliceStart < numSamples);
}

void PlimAudioProcessor::passMidiToSampler (juce::MidiBufferIterator& event, juce::MidiBufferIterator end,
                                            int sliceStart, int sliceEnd, bool isLastSlice) noexcept
{
    for (; event != end; ++event)
    {
        const auto metadata = *event;
        if (! isLastSlice && metadata.samplePosition >= sliceEnd)
            break;

        const auto* bytes = metadata.data;
        const int position = metadata.samplePosition - sliceStart;
        if (metadata.numBytes == 2)
            sampler.handleMidiMessage (bytes[0], bytes[1], 0, position);
        else if (metadata.numBytes == 3)
            sampler.handleMidiMessage (bytes[0], bytes[1], bytes[2], position);
    }
}

void PlimAudioProcessor::runRoomStage (int numFrames) noexcept
{
    float* sendLeft = sampler.roomSendL.get();
    float* sendRight = sampler.roomSendR.get();

    // Before the first prepareToPlay the room passes the send through, so it still mixes in.
    const int selected = juce::jlimit (0, (int) rooms.size() - 1, roomIndex.load (std::memory_order_relaxed));
    rooms[(size_t) selected].process (sendLeft, sendRight, numFrames);

    float* bus = sampler.busBuffers[0].get();
    for (int i = 0; i < numFrames; ++i)
    {
        bus[2 * i] += sendLeft[i];
        bus[2 * i + 1] += sendRight[i];
    }
}

void PlimAudioProcessor::runReverbStage (int numFrames) noexcept
{
    float* channels[] = { sampler.reverbSendL.get(), sampler.reverbSendR.get() };
    reverb.process (channels, numFrames);

    float* bus = sampler.busBuffers[0].get();
    for (int i = 0; i < numFrames; ++i)
    {
        const float gain = reverbReturn.next();
        bus[2 * i] += gain * channels[0][i];
        bus[2 * i + 1] += gain * channels[1][i];
    }
}

void PlimAudioProcessor::publishOutput (float* left, float* right, int numSamples) noexcept
{
    ++scopeBlock;
    clearScopeIfRequested();

    float blockPeakLeft = 0.0f;
    float blockPeakRight = 0.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        scopeWriteIndex = (scopeWriteIndex + 1) % scopeLength;
        writeScopeFrame (scopeWriteIndex, left[i], right[i]);

        const float gain = masterGain.next();
        left[i] *= gain;
        right[i] *= gain;

        if (std::abs (left[i]) > blockPeakLeft)
            blockPeakLeft = std::abs (left[i]);
        if (std::abs (right[i]) > blockPeakRight)
            blockPeakRight = std::abs (right[i]);
    }

    raisePeak (peakLeft, blockPeakLeft);
    raisePeak (peakRight, blockPeakRight);
}

void PlimAudioProcessor::clearScopeIfRequested() noexcept
{
    if (! scopeClearRequested.exchange (false, std::memory_order_relaxed))
        return;

    scopeWriteIndex = 0;
    for (int i = 0; i < scopeLength; ++i)
        writeScopeFrame (i, 0.0f, 0.0f);
}

void PlimAudioProcessor::writeScopeFrame (int index, float left, float right) noexcept
{
    auto& frame = scopeBuffer[index];
    frame.left.store (left, std::memory_order_relaxed);
    frame.right.store (right, std::memory_order_relaxed);
    frame.block.store (scopeBlock, std::memory_order_release);
}

void PlimAudioProcessor::raisePeak (std::atomic<float>& peak, float candidate) noexcept
{
    float seen = peak.load (std::memory_order_relaxed);
    while (candidate > seen && ! peak.compare_exchange_weak (seen, candidate, std::memory_order_relaxed))
    {
    }
}

//==============================================================================
void PlimAudioProcessor::setRoom (int index)
{
    roomIndex.store (index >= 0 && index < (int) rooms.size() ? index : 0);
}

void PlimAudioProcessor::setRoomEnabled (bool enabled)
{
    if (enabled && ! roomEnabled.load())
    {
        // The convolution's reset must not overlap a block.
        const juce::ScopedLock lock (getCallbackLock());
        rooms[(size_t) roomIndex.load()].reset();
    }
    roomEnabled.store (enabled);
}

void PlimAudioProcessor::setReverbPreset (int index)
{
    if (index < 0 || index >= ReverbSettingTable::numPresets)
        index = 0;

    reverbPresetIndex.store (index);
    int size = 0;
    const char* data = findEmbeddedResource (reverbPresetResources[(size_t) index], size);
    applyReverbPreset (data, size);
}

void PlimAudioProcessor::applyReverbPreset (const char* data, int size)
{
    using namespace ReverbSettingTable;

    juce::MemoryInputStream stream (data, data != nullptr ? (size_t) juce::jmax (0, size) : 0, false);
    std::array<float, numSettings> raw {};
    std::array<float, numSettings> mapped {};
    for (int k = 0; k < numSettings; ++k)
    {
        // A word not wholly inside the block reads as 0.
        const juce::int32 word = stream.getNumBytesRemaining() >= 4 ? stream.readInt() : 0;
        std::memcpy (&raw[(size_t) k], &word, sizeof (word));
        mapped[(size_t) k] = fromNormalised (reverbSettingSpecs[(size_t) k], raw[(size_t) k]);
    }

    reverb.requestPreEqFrequency (mapped[preEqFrequency]);
    reverb.requestPreEqQ (mapped[preEqQ]);
    reverb.requestPreEqGain (mapped[preEqGain]);
    reverb.requestPreEqType ((int) std::nearbyint (mapped[preEqType]));
    reverb.requestPreEqBypassed (raw[preEqBypass] > 0.5f);
    reverb.requestPreDelay (mapped[preDelay]);
    reverb.requestDiffusion (raw[diffusion]);
    reverb.requestSpread (raw[spread]);
    reverb.requestDamping (mapped[damping]);
    reverb.requestModRate (mapped[modRate]);
    reverb.requestModDepth (raw[modDepth]);
    reverb.requestPostEqFrequency (mapped[postEqFrequency]);
    reverb.requestPostEqQ (mapped[postEqQ]);
    reverb.requestPostEqGain (mapped[postEqGain]);
    reverb.requestPostEqType ((int) std::nearbyint (mapped[postEqType]));
    reverb.requestPostEqBypassed (raw[postEqBypass] > 0.5f);
    reverb.requestErLrMix (raw[erLrMix]);
    reverb.requestReverbType ((int) mapped[reverbType]);
}

//==============================================================================
double PlimAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool PlimAudioProcessor::acceptsMidi() const { return true; }
bool PlimAudioProcessor::producesMidi() const { return false; }
bool PlimAudioProcessor::isMidiEffect() const { return false; }
bool PlimAudioProcessor::hasEditor() const { return true; }
int PlimAudioProcessor::getNumPrograms() { return 1; }
int PlimAudioProcessor::getCurrentProgram() { return 0; }
void PlimAudioProcessor::setCurrentProgram (int) {}
// VST3 hosts reject a program list whose program has no name.
const juce::String PlimAudioProcessor::getProgramName (int) { return "Default"; }
void PlimAudioProcessor::changeProgramName (int, const juce::String&) {}

bool PlimAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

//==============================================================================
void PlimAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock state (stateLock);
    {
        // The pad arrays are written by every block.
        const juce::ScopedLock lock (getCallbackLock());
        juce::int32 size = 0;
        const auto* pads = sampler.getPadState (size);
        destData.append (pads, (size_t) size);
    }
    appendInt32 (destData, roomIndex.load());
    appendInt32 (destData, reverbPresetIndex.load());
    appendInt32 (destData, roomEnabled.load() ? 1 : 0);
    appendInt32 (destData, reverbEnabled.load() ? 1 : 0);
    for (int k = 0; k < ParameterTable::numMasterParameters; ++k)
        appendFloat (destData, parameterValue (k));
}

juce::int32 PlimAudioProcessor::readInt32 (const juce::uint8* data) noexcept
{
    return (juce::int32) juce::ByteOrder::littleEndianInt (data);
}

float PlimAudioProcessor::readFloat (const juce::uint8* data) noexcept
{
    const juce::int32 bits = readInt32 (data);
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

void PlimAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    const int size = bytes != nullptr ? juce::jmax (0, sizeInBytes) : 0;

    const bool parametersStored = size >= pluginStateBytes;
    {
        const juce::ScopedLock state (stateLock);
        restoreStoredFields (bytes, size);
        if (parametersStored)
            restoreMasterParameters (bytes + masterValuesOffset);

        const juce::ScopedLock lock (getCallbackLock());
        startStagesAtTheirParameters();
    }

    // The host hears of the new values only once the whole state stands: it may call back
    // into the plug-in from here, a save included.
    if (parametersStored)
        notifyHostOfAllParameters();
    refreshOpenEditor();
}

// Components belong to the message thread: a restore on another thread leaves the refresh to
// a message posted there, which looks the editor up only when it runs (and never runs once the
// processor is gone), so no editor pointer is held across threads.
void PlimAudioProcessor::refreshOpenEditor()
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        editorRefresh.triggerAsyncUpdate();
        return;
    }

    editorRefresh.cancelPendingUpdate();
    refreshEditorNow();
}

void PlimAudioProcessor::refreshEditorNow()
{
    if (auto* target = dynamic_cast<StateRefreshTarget*> (getActiveEditor()))
        target->refreshFromProcessor();
}

PlimAudioProcessor::EditorRefresh::EditorRefresh (PlimAudioProcessor& owner) : processor (owner) {}

void PlimAudioProcessor::EditorRefresh::handleAsyncUpdate()
{
    processor.refreshEditorNow();
}

// Each field is read only when the block holds all of it; the first missing one ends the reading.
// The pads' parameters follow them under the same lock: a block running in between would write
// the old parameter values over the restored pads.
void PlimAudioProcessor::restoreStoredFields (const juce::uint8* bytes, int size)
{
    constexpr int pads = QVSampler::padStateBytes;
    if (size < pads)
        return;
    {
        const juce::ScopedLock lock (getCallbackLock());
        sampler.setPadState (bytes);
        if (size >= pluginStateBytes)
            restorePadParameters();
    }

    if (size < pads + 4)
        return;
    setRoom (readInt32 (bytes + pads));

    if (size < pads + 8)
        return;
    setReverbPreset (readInt32 (bytes + pads + 4));

    if (size < pads + 12)
        return;
    setRoomEnabled (readInt32 (bytes + pads + 8) != 0);

    if (size < pads + 16)
        return;
    const bool enableReverb = readInt32 (bytes + pads + 12) != 0;
    // The audio thread clears the reverb a slice per block, silent meanwhile, so a restore
    // during playback never holds it for the whole clear.
    if (enableReverb && ! reverbEnabled.load())
        reverb.requestClear();
    reverbEnabled.store (enableReverb);
}

// The host is told of every restored value afterwards, once the whole state stands.
void PlimAudioProcessor::restoreMasterParameters (const juce::uint8* masterValues)
{
    for (int k = 0; k < ParameterTable::numMasterParameters; ++k)
    {
        const float value = readFloat (masterValues + 4 * k);
        // A damaged block's NaN or infinity would pass the parameter's range unclamped.
        if (std::isfinite (value))
            parameters[(size_t) k]->setValue (value);
    }
}

void PlimAudioProcessor::restorePadParameters()
{
    using namespace ParameterTable;

    const auto values = padParameterValues();
    for (int pad = 0; pad < numPads; ++pad)
        for (int row = 0; row < rowsPerPad; ++row)
            parameters[(size_t) padParameterIndex (pad, row)]->setValue (values[(size_t) pad][(size_t) row]);
}

void PlimAudioProcessor::notifyHostOfAllParameters()
{
    for (auto* parameter : parameters)
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

// The inverses of the block's mappings, so the next block writes the restored values back.
PlimAudioProcessor::PadParameterValues PlimAudioProcessor::padParameterValues() const noexcept
{
    using namespace ParameterTable;

    PadParameterValues values {};
    for (int pad = 0; pad < numPads; ++pad)
    {
        const auto p = (size_t) pad;
        values[p] = { sampler.padPan[p],
                      sampler.padGain[p],
                      (sampler.padDynamics[p] - 1.0f) / 7.0f,
                      sampler.padRoomSend[p] * 0.5f,
                      sampler.padReverbSend[p] * 0.5f,
                      sampler.padPitch[p] - 0.5f };
    }
    return values;
}
