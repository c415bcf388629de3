#pragma once

#include "editor/EditorLayout.h"
#include "editor/Meters.h"
#include "editor/PadButton.h"
#include "editor/PopupPanel.h"
#include "editor/QVChangeView.h"
#include "editor/QVImageKnob.h"
#include "editor/QVList.h"
#include "editor/QVSlider.h"
#include "editor/QVUICallback.h"
#include "editor/ScopeTrail.h"
#include "editor/StereoScope.h"
#include "engine/PlimAudioProcessor.h"
#include "engine/StateRefreshTarget.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

// The plug-in window: five knobs, two faders, the room and reverb-character pickers, the twelve
// pads with their settings cards, the stereo scope and two LED meters, laid out on the
// background bitmap. A 16 ms timer carries the engine's state into the widgets; the widgets
// report back here, and this window turns their reports into host parameter changes.
class PlimAudioProcessorEditor : public juce::AudioProcessorEditor,
                                 public QVUICallback,
                                 public juce::Timer,
                                 public QVList::Delegate,
                                 public PadButton::Delegate,
                                 public PopupPanel::Delegate,
                                 public StateRefreshTarget
{
public:
    static constexpr int editorWidth = EditorLayout::width;
    static constexpr int editorHeight = EditorLayout::height;
    static constexpr int timerIntervalMs = 16;
    static constexpr int ledCount = 36;

    explicit PlimAudioProcessorEditor (PlimAudioProcessor& processor);
    ~PlimAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    void valueChanged (EComponent* source, int index, float value) override;
    void mouseEntered (EComponent* source, int index) override {}
    void mouseExited (EComponent* source, int index) override {}
    void mousePressed (EComponent* source, int index, juce::Point<float> position) override;
    void mouseReleased (EComponent* source, int index) override;
    void reservedCallbackA() override {}
    void reservedCallbackB() override {}
    juce::String getValueText (int index) override;
    juce::String getParameterName (int index) override;
    float getDefaultValue (int index) override;
    float getValue (int index) override;
    void gestureBegin (EComponent* source, int index) override;
    void gestureEnd (EComponent* source, int index) override;

    void listItemSelected (int listId, int index) override;
    juce::Rectangle<float> getListBounds (int listId) override;

    void padClicked (int pad) override;

    void popupValueChanged (int pad, int row, float value) override;
    juce::Rectangle<float> getPopupBounds (int pad) override;
    bool isPopupArrowOnLeft (int pad) override;
    float getPopupArrowY (int pad) override;
    void popupGestureBegin (int pad, int row) override;
    void popupGestureEnd (int pad, int row) override;

    // Brings the pickers and the pad cards up to date after a state restore.
    void refreshFromProcessor() override;

    // Loads the six parameters of one pad into its card.
    void refreshPopup (int pad, bool shouldRepaint);
    void updateValueBubble (int index, float plainValue);

    // The knobs in their member order: bass, mid, treble, space level, space decay.
    enum KnobSlot
    {
        bassKnob,
        midKnob,
        trebleKnob,
        spaceLevelKnob,
        spaceDecayKnob,
        knobCount
    };

    enum ListId
    {
        roomListId = 0,
        presetListId = 1
    };

    std::vector<EComponent*> refreshList;
    QVChangeView valueBubble;
    juce::Label versionLabel;
    std::array<QVImageKnob, knobCount> knobs;
    QVSlider compressionFader;
    QVSlider volumeFader;
    QVList roomList;
    QVList presetList;
    std::array<PadButton, ParameterTable::numPads> pads;
    std::array<PopupPanel, ParameterTable::numPads> padCards;
    StereoScope scope;
    Meters meterLeft;
    Meters meterRight;
    juce::Image background;
    PlimAudioProcessor& processor;

private:
    void addKnob (QVImageKnob& knob, const char* imageName, int parameterIndex);
    void setUpPicker (QVList& list, int id, const char* const* names, int count, int selected);
    void setUpPads();
    // The host parameter at this index, or null for an index outside the table.
    juce::AudioProcessorParameter* parameterAt (int index) const;
    juce::Point<float> boxOrigin() const;
    void closeTransientPanels();

    void takePadTriggers();
    void takePeaks();
    void showScope();

    ScopeTrail scopeTrail;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlimAudioProcessorEditor)
};
