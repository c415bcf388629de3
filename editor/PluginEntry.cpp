// The plug-in's two factories: the wrapper's entry point and the editor factory. They live
// beside the editor so that nothing in engine/ depends on editor code.
#include "editor/PlimAudioProcessorEditor.h"

juce::AudioProcessorEditor* PlimAudioProcessor::createEditor()
{
    return new PlimAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PlimAudioProcessor();
}
