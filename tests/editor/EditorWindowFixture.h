#pragma once

#include "editor/PlimAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// What the host hears from the processor, one line per report: "begin 5", "value 5", "end 5".
struct HostRecorder : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        reports.push_back ("value " + std::to_string (index));
        values.push_back (value);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        reports.push_back ("begin " + std::to_string (index));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        reports.push_back ("end " + std::to_string (index));
    }

    void clear()
    {
        reports.clear();
        values.clear();
    }

    std::vector<std::string> reports;
    std::vector<float> values;
};

// Deletes an editor the way a host's wrapper does: the processor is told first, so it no longer
// holds the window as its active editor while the window goes.
template <typename Editor>
void closeAsAHostDoes (std::unique_ptr<Editor>& editor)
{
    if (editor != nullptr)
        editor->processor.editorBeingDeleted (editor.get());

    editor.reset();
}

// A processor with its editor open, made the way a host makes it, and a recorder of what the
// host is told.
struct EditorWindowFixture : ::testing::Test
{
    void SetUp() override
    {
        openEditor();
        processor.addListener (&host);
    }

    void TearDown() override
    {
        processor.removeListener (&host);
        closeEditor();
    }

    void closeEditor() { closeAsAHostDoes (editor); }

    void openEditor()
    {
        editor.reset (dynamic_cast<PlimAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
    }

    juce::AudioProcessorParameter& parameter (int index) { return *processor.getParameters()[index]; }

    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
            editor->timerCallback();
    }

    PlimAudioProcessor processor;
    HostRecorder host;
    std::unique_ptr<PlimAudioProcessorEditor> editor;
};
