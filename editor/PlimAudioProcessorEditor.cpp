#include "editor/PlimAudioProcessorEditor.h"

PlimAudioProcessorEditor::PlimAudioProcessorEditor (PlimAudioProcessor& processor)
    : juce::AudioProcessorEditor (processor), plimProcessor (processor)
{
    setSize (editorWidth, editorHeight);
}

PlimAudioProcessorEditor::~PlimAudioProcessorEditor() = default;

void PlimAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour::fromFloatRGBA (0.94f, 0.92f, 0.90f, 1.0f));
}
