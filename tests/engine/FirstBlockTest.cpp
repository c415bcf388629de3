/*
 * Checks that a note played right after prepareToPlay, or right after a state restore, matches the
 * same note played after about a second of silence, for several master settings. firstNote builds
 * a fresh processor, applies the case's settings (or otherSettings when a restore will bring the
 * case in), prepares it, then optionally restores, runs the silence and renders four blocks with a
 * note at the start. Settings are always applied before prepare. The difference allowed is
 * relative to the loudest sample of the later render.
 */
#include "engine/PlimAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int blockSize = 512;
// Pad 0 is played with note 60 + notePad.
constexpr int notePad = 0;

struct Setting
{
    int parameter;
    float value;
};

struct Case
{
    const char* name;
    std::vector<Setting> settings;
};

void setParameter (PlimAudioProcessor& processor, int index, float value)
{
    processor.getParameters()[index]->setValue (value);
}

// The room's impulse response arrives from a loader thread and the reverb's modulation runs
// on, so only the dry path through the master section is compared sample for sample.
void keepThePadDry (PlimAudioProcessor& processor)
{
    for (int row : { ParameterTable::padRoom, ParameterTable::padReverb })
        setParameter (processor, ParameterTable::padParameterIndex (notePad, row), 0.0f);
}

// Each block appends its left channel and then its right, so every block adds 1024 floats.
std::vector<float> renderBlocks (PlimAudioProcessor& processor, int numBlocks, bool noteAtStart)
{
    std::vector<float> out;
    for (int block = 0; block < numBlocks; ++block)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        if (noteAtStart && block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60 + notePad, (juce::uint8) 32), 0);
        processor.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            out.insert (out.end(), buffer.getReadPointer (c), buffer.getReadPointer (c) + blockSize);
    }
    return out;
}

PlimAudioProcessor& withCase (PlimAudioProcessor& processor, const Case& c)
{
    // Sequential play mode makes both renders of a case pick the same sample.
    for (int key = 0; key < QVSampler::numKeysets; ++key)
        processor.sampler.keyMap[key].playMode = 0;
    keepThePadDry (processor);
    for (const auto& s : c.settings)
        setParameter (processor, s.parameter, s.value);
    return processor;
}

// Master settings far from every case, for the processor that a restore then changes.
const Case otherSettings { "other", { { ParameterTable::compression, 0.9f }, { ParameterTable::bass, 0.3f },
                                      { ParameterTable::treble, 0.2f }, { ParameterTable::masterVolume, 0.4f } } };

void restoreFromAProcessorWith (PlimAudioProcessor& processor, const Case& c)
{
    PlimAudioProcessor source;
    // The source renders one block before saving, and the restore then lands on a processor that
    // is already prepared.
    withCase (source, c).prepareToPlay (48000.0, blockSize);
    renderBlocks (source, 1, false);
    juce::MemoryBlock saved;
    source.getStateInformation (saved);
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
}

// The note played at once after prepare (or after a restore that follows it), or after a
// second of silence.
std::vector<float> firstNote (const Case& c, bool afterSilence, bool settingsByRestore)
{
    PlimAudioProcessor processor;
    withCase (processor, settingsByRestore ? otherSettings : c).prepareToPlay (48000.0, blockSize);
    if (settingsByRestore)
        restoreFromAProcessorWith (processor, c);
    if (afterSilence)
        renderBlocks (processor, 48000 / blockSize, false);
    return renderBlocks (processor, 4, true);
}

float largestDifference (const std::vector<float>& a, const std::vector<float>& b, float& loudest)
{
    float difference = 0.0f;
    loudest = 0.0f;
    for (size_t i = 0; i < a.size(); ++i)
    {
        difference = std::max (difference, std::abs (a[i] - b[i]));
        // Only the later render sets the loudness scale.
        loudest = std::max (loudest, std::abs (b[i]));
    }
    return difference;
}

const std::vector<Case> settingCases = {
    { "defaults", {} },
    { "compression 0", { { ParameterTable::compression, 0.0f } } },
    { "compression 0.25", { { ParameterTable::compression, 0.25f } } },
    { "compression 1", { { ParameterTable::compression, 1.0f } } },
    { "bass and treble at 0", { { ParameterTable::bass, 0.0f }, { ParameterTable::treble, 0.0f } } },
    { "bass and treble at 1", { { ParameterTable::bass, 1.0f }, { ParameterTable::treble, 1.0f } } },
    { "everything at its ends", { { ParameterTable::compression, 1.0f }, { ParameterTable::bass, 1.0f },
                                  { ParameterTable::mid, 0.0f }, { ParameterTable::treble, 1.0f },
                                  { ParameterTable::reverbLevel, 1.0f }, { ParameterTable::masterVolume, 1.0f } } },
};

void expectTheSameNote (bool settingsByRestore)
{
    for (const auto& c : settingCases)
    {
        const auto atOnce = firstNote (c, false, settingsByRestore);
        const auto later = firstNote (c, true, settingsByRestore);
        float loudest = 0.0f;
        const float difference = largestDifference (atOnce, later, loudest);
        // A note this quiet could pass the relative check while showing nothing.
        ASSERT_GT (loudest, 1.0e-3f) << c.name;
        // For example, a loudest sample of 0.1 allows a difference of at most 1e-6.
        EXPECT_LT (difference, loudest * 1.0e-5f) << c.name;
    }
}
} // namespace

TEST (FirstBlock, NoteRightAfterPrepareSoundsAsItDoesLater)
{
    expectTheSameNote (false);
}

TEST (FirstBlock, NoteRightAfterARestoreSoundsAsItDoesLater)
{
    expectTheSameNote (true);
}
