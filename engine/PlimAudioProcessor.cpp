#include "engine/PlimAudioProcessor.h"

#include "resources/EmbeddedResources.h"

#include <cmath>

PlimAudioProcessor::PlimAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    addHostParameters();

    scopeBuffer.reset (new Float4[scopeLength]);
    for (int i = 0; i < scopeLength; ++i)
        scopeBuffer[i].v = _mm_setzero_ps();

    instrumentBuilder.build ({});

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
        addParameter (parameter);
    }
}

float PlimAudioProcessor::parameterValue (int index) const noexcept
{
    return parameters[(size_t) index]->getValue();
}

float PlimAudioProcessor::masterGainFor (float masterVolume) noexcept
{
    return 2.0f * std::pow (masterVolume, 2.0f);
}

const juce::String PlimAudioProcessor::getName() const { return "Plim"; }

void PlimAudioProcessor::prepareToPlay (double sampleRate, int)
{
    const double engineRate = juce::jmax (44100.0, sampleRate);

    peakLeft.store (0.0f);
    peakRight.store (0.0f);
    scopeWriteIndex = 0;
    for (int i = 0; i < scopeLength; ++i)
        scopeBuffer[i].v = _mm_setzero_ps();

    masterGain.jumpTo (masterGainFor (parameterValue (ParameterTable::masterVolume)));
    engineSampleRate = engineRate;
    sampler.prepare ((float) engineRate);
}

void PlimAudioProcessor::releaseResources() {}

void PlimAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    masterGain.rampLength = numSamples;
    masterGain.setTarget (masterGainFor (parameterValue (ParameterTable::masterVolume)));

    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    // Only a stereo output is accepted; a host that passes anything narrower gets silence.
    if (buffer.getNumChannels() < 2)
        return;

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    writePadSettings();
    renderInstrument (midi, left, right, numSamples);
    publishOutput (left, right, numSamples);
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

// The sampler's mix buffers hold maxBlockFrames frames, so a longer host block is rendered in
// slices, each taking the MIDI events that fall inside it at positions relative to the slice.
// Events at or past the end of the block stay with the last slice, so their voices wait.
void PlimAudioProcessor::renderInstrument (const juce::MidiBuffer& midi, float* left, float* right,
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

void PlimAudioProcessor::publishOutput (float* left, float* right, int numSamples) noexcept
{
    float blockPeakLeft = 0.0f;
    float blockPeakRight = 0.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        scopeWriteIndex = (scopeWriteIndex + 1) % scopeLength;
        scopeBuffer[scopeWriteIndex].v = _mm_setr_ps (left[i], right[i], 0.0f, 0.0f);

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

void PlimAudioProcessor::raisePeak (std::atomic<float>& peak, float candidate) noexcept
{
    float seen = peak.load (std::memory_order_relaxed);
    while (candidate > seen && ! peak.compare_exchange_weak (seen, candidate, std::memory_order_relaxed))
    {
    }
}

double PlimAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool PlimAudioProcessor::acceptsMidi() const { return true; }
bool PlimAudioProcessor::producesMidi() const { return false; }
bool PlimAudioProcessor::isMidiEffect() const { return false; }
bool PlimAudioProcessor::hasEditor() const { return true; }
int PlimAudioProcessor::getNumPrograms() { return 1; }
int PlimAudioProcessor::getCurrentProgram() { return 0; }
void PlimAudioProcessor::setCurrentProgram (int) {}
const juce::String PlimAudioProcessor::getProgramName (int) { return {}; }
void PlimAudioProcessor::changeProgramName (int, const juce::String&) {}

void PlimAudioProcessor::getStateInformation (juce::MemoryBlock&) {}

void PlimAudioProcessor::setStateInformation (const void*, int) {}

bool PlimAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}
