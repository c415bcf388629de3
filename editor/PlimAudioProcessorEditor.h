#pragma once

#include "engine/PlimAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PlimAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int editorWidth = 1000;
    static constexpr int editorHeight = 335;

    explicit PlimAudioProcessorEditor (PlimAudioProcessor& processor);
    ~PlimAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;

private:
    PlimAudioProcessor& plimProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlimAudioProcessorEditor)
};
