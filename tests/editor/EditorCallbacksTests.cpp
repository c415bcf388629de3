/*
 * Drives the editor's callbacks the way widgets and the host do, then checks what the host is told
 * through EditorWindowFixture's HostRecorder. It also checks what the value bubble, pad cards and
 * pickers show. Mouse helpers replay press, drag, release and double-click sequences, and tests
 * clear the recorder first so the reports hold only that action's begin, value and end lines.
 * BubbleValueText::forParameter is tested against fixed strings and also serves as the reference
 * text for bubble checks. The last tests restore state on another thread and pump JUCE's message
 * queue, showing the editor refresh is posted there and dropped if the window closes first.
 */
#include "EditorWindowFixture.h"
#include "MouseEvents.h"

#include "editor/BubbleValueText.h"
#include "engine/ReverbSettingTable.h"

namespace
{
// Builds a line in HostRecorder's format; for example, report ("begin", 5) gives "begin 5".
std::string report (const char* kind, int index)
{
    return std::string (kind) + " " + std::to_string (index);
}

// Press, drag upwards in two steps and release: what a user does with a knob or a fader.
void dragUp (EComponent& widget)
{
    // Both drags pass the press point as the mouse-down position, so they read as 10 and then 20
    // pixels up from the same start.
    const juce::Point<float> start { 18.0f, 60.0f };
    widget.mouseDown (mouseEventAt (widget, start));
    widget.mouseDrag (mouseEventAt (widget, start - juce::Point<float> (0.0f, 10.0f), start));
    widget.mouseDrag (mouseEventAt (widget, start - juce::Point<float> (0.0f, 20.0f), start));
    widget.mouseUp (mouseEventAt (widget, start - juce::Point<float> (0.0f, 20.0f), start));
}

// A double-click as JUCE delivers it: press and release, a second press and release, then
// mouseDoubleClick, which JUCE sends from the second release.
void doubleClick (EComponent& widget, juce::Point<float> at)
{
    // The click count goes 1 then 2, the count JUCE gives the first and the second press.
    for (const int clicks : { 1, 2 })
    {
        widget.mouseDown (mouseEventAt (widget, at, at, {}, clicks));
        widget.mouseUp (mouseEventAt (widget, at, at, {}, clicks));
    }

    widget.mouseDoubleClick (mouseEventAt (widget, at, at, {}, 2));
}

// A press and release in the middle of a list row.
void chooseRow (QVList& list, int row)
{
    // 145 is the list height from getListBounds. Seventeen pixels are kept at top and bottom and
    // the remaining 111 are split evenly by item count, so y lands mid-row: for a three-item list,
    // row 0 is at 17 + 0.5 × 37 = 35.5.
    const juce::Point<float> position { 60.0f, 17.0f + ((float) row + 0.5f) * (145.0f - 34.0f) / (float) list.itemCount };
    list.mouseDown (mouseEventAt (list, position));
    list.mouseUp (mouseEventAt (list, position));
}

void clickFace (QVList& list)
{
    // A press and release on the face opens the list; the tests check isOpen right after.
    list.face.mouseDown (mouseEventAt (list.face, { 10.0f, 10.0f }));
    list.face.mouseUp (mouseEventAt (list.face, { 10.0f, 10.0f }));
}
} // namespace

TEST (BubbleValueText, WorkedValues)
{
    struct Case
    {
        int index;
        float value;
        const char* text;
    };

    // The cases pin the text's rounding. Sizes under 10 dB show three significant digits (-9.95),
    // and from 10 up one decimal (-10.0). A tiny negative keeps its sign as -0.00, and zero gain
    // reads -inf. Index 1 reads in ms, index 5 as a percentage, and indices 7 and -1 have no text.
    const Case cases[] = {
        { 0, 0.0f, "-inf dB" },     { 0, 0.25f, "-6.02 dB" },   { 0, 0.05f, "-20.0 dB" },
        { 0, 1.0f, "6.00 dB" },     { 2, 0.5f, "0.00 dB" },     { 2, 0.1f, "-14.0 dB" },
        { 3, 0.4999f, "-0.00 dB" }, { 4, 0.158f, "-10.0 dB" },  { 4, 0.159f, "-9.95 dB" },
        { 1, 0.0f, "200 ms" },      { 1, 0.3f, "1640 ms" },     { 1, 1.0f, "5000 ms" },
        { 5, 0.25f, "25.0%" },      { 5, 0.333f, "33.3%" },     { 5, 0.0f, "0.0%" },
        { 6, 0.7072f, "0.00 dB" },  { 6, 0.5f, "-6.02 dB" },    { 6, 0.0f, "-inf dB" },
        { 6, 1.0f, "6.00 dB" },     { 7, 0.5f, "" },            { -1, 0.5f, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (BubbleValueText::forParameter (c.index, c.value), c.text) << c.index << " at " << c.value;
}

using EditorCallbacks = EditorWindowFixture;

TEST_F (EditorCallbacks, DragsReachTheirHostParameterInsideOneGesture)
{
    using E = PlimAudioProcessorEditor;
    struct Case
    {
        EComponent* widget;
        int index;
        juce::Rectangle<int> bubble;
    };

    // The bubble sits centred 20 pixels above the widget held.
    const Case cases[] = {
        { &editor->knobs[E::spaceLevelKnob], 0, { 777, 213, 50, 18 } },
        { &editor->knobs[E::spaceDecayKnob], 1, { 701, 213, 50, 18 } },
        { &editor->knobs[E::bassKnob], 2, { 594, 213, 50, 18 } },
        { &editor->knobs[E::midKnob], 3, { 593, 127, 50, 18 } },
        { &editor->knobs[E::trebleKnob], 4, { 592, 41, 50, 18 } },
        { &editor->compressionFader, 5, { 859, 109, 50, 18 } },
        { &editor->volumeFader, 6, { 910, 109, 50, 18 } },
    };

    // Each drag must open and close exactly one gesture for its own index, with only value reports
    // in between. It must also leave the parameter higher than before and the bubble showing the
    // text of the final value.
    for (const auto& c : cases)
    {
        host.clear();
        const auto before = parameter (c.index).getValue();
        dragUp (*c.widget);

        // The minimum of three is the begin, at least one value report from the two drag steps,
        // and the end.
        ASSERT_GE (host.reports.size(), 3u) << c.index;
        EXPECT_EQ (host.reports.front(), report ("begin", c.index));
        EXPECT_EQ (host.reports.back(), report ("end", c.index));

        // Every line strictly between the first and the last must be a value report for the same
        // index.
        for (size_t i = 1; i + 1 < host.reports.size(); ++i)
            EXPECT_EQ (host.reports[i], report ("value", c.index));

        const auto after = parameter (c.index).getValue();
        EXPECT_GT (after, before) << c.index;
        EXPECT_EQ (editor->valueBubble.getBounds(), c.bubble) << c.index;
        EXPECT_EQ (editor->valueBubble.text, BubbleValueText::forParameter (c.index, after)) << c.index;
    }
}

TEST_F (EditorCallbacks, BubbleFadesInWhileHeldAndOutAfterRelease)
{
    auto& knob = editor->knobs[PlimAudioProcessorEditor::bassKnob];
    // A press alone makes the bubble active with the current text; 0.00 dB is what the bass knob
    // shows at its starting value.
    knob.mouseDown (mouseEventAt (knob, { 30.0f, 30.0f }));
    EXPECT_TRUE (editor->valueBubble.active);
    EXPECT_EQ (editor->valueBubble.text, "0.00 dB");

    // Twenty ticks reach full opacity while the knob is held, and twenty more after release fade
    // it fully out.
    tick (20);
    EXPECT_FLOAT_EQ (editor->valueBubble.fadeAlpha, 1.0f);

    knob.mouseUp (mouseEventAt (knob, { 30.0f, 30.0f }));
    EXPECT_FALSE (editor->valueBubble.active);
    tick (20);
    EXPECT_FLOAT_EQ (editor->valueBubble.fadeAlpha, 0.0f);
}

TEST_F (EditorCallbacks, DoubleClickResetsToTheDefaultWithoutShowingTheBubble)
{
    auto& fader = editor->volumeFader;
    // The volume is moved away from its default first, so the reset makes a real change the host
    // must hear. The tick brings the fader to the new value before the recorder is cleared.
    parameter (6).setValueNotifyingHost (0.2f);
    tick();
    host.clear();

    // The reset sends one complete begin, value, end triple on its own. The bubble takes the 0.00
    // dB text at the volume fader's bubble position, but it is not made active, so the next tick
    // leaves it transparent.
    fader.mouseDoubleClick (mouseEventAt (fader, { 10.0f, 10.0f }));

    EXPECT_EQ (host.reports, (std::vector<std::string> { "begin 6", "value 6", "end 6" }));
    EXPECT_FLOAT_EQ (parameter (6).getValue(), 0.7072f);
    EXPECT_EQ (editor->valueBubble.text, "0.00 dB");
    EXPECT_EQ (editor->valueBubble.getBounds(), juce::Rectangle<int> (910, 109, 50, 18));

    tick();
    EXPECT_FLOAT_EQ (editor->valueBubble.fadeAlpha, 0.0f);
}

// Each press and the reset report gestures of their own, never one inside another, on every
// knob, fader and card slider.
TEST_F (EditorCallbacks, ARealDoubleClickLeavesTheHostsGesturesBalanced)
{
    struct Case
    {
        EComponent* widget;
        int index;
        int cardPad;
    };

    std::vector<Case> cases;

    // The cases cover every knob and fader in refreshList plus three card sliders from different
    // pads and rows; cardPad -1 marks the widgets that need no card opened.
    for (auto* widget : editor->refreshList)
        cases.push_back ({ widget, widget->getParameterIndex(), -1 });

    for (const auto& [pad, row] : { std::pair { 0, 0 }, { 5, 2 }, { 11, 5 } })
        cases.push_back ({ &editor->padCards[(size_t) pad].sliders[(size_t) row], ParameterTable::padParameterIndex (pad, row), pad });

    // Two single-press gestures with no value change come first, then the reset's gesture, each
    // closed before the next begins.
    const char* const balanced[] = { "begin", "end", "begin", "end", "begin", "value", "end" };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);

        if (c.cardPad >= 0)
            editor->padClicked (c.cardPad);

        // The expected reports include the reset's value line, so 0.9 must differ from each tested
        // widget's default.
        parameter (c.index).setValueNotifyingHost (0.9f);
        host.clear();
        doubleClick (*c.widget, { 10.0f, 10.0f });

        std::vector<std::string> expected;

        for (const auto* kind : balanced)
            expected.push_back (report (kind, c.index));

        EXPECT_EQ (host.reports, expected);
        EXPECT_EQ (parameter (c.index).getValue(), parameter (c.index).getDefaultValue());

        // The card is hidden again so the next case starts with no card open.
        if (c.cardPad >= 0)
            editor->padCards[(size_t) c.cardPad].hide();
    }
}

TEST_F (EditorCallbacks, WheelChangesTheValueAndTextWithoutAGesture)
{
    auto& knob = editor->knobs[PlimAudioProcessorEditor::spaceDecayKnob];
    // One wheel step changes parameter 1 with value reports only and no begin or end. The bubble
    // takes the new text without turning active.
    knob.mouseWheelMove (mouseEventAt (knob, { 5.0f, 5.0f }), wheelOf (1.0f));

    ASSERT_FALSE (host.reports.empty());

    for (const auto& line : host.reports)
        EXPECT_EQ (line, "value 1");

    EXPECT_EQ (editor->valueBubble.text, BubbleValueText::forParameter (1, parameter (1).getValue()));
    EXPECT_FALSE (editor->valueBubble.active);
}

TEST_F (EditorCallbacks, ParameterQuestionsAndStrayIndices)
{
    struct Case
    {
        int index;
        float defaultValue;
        const char* name;
    };

    // Indices 7 and 78 are the first and last note parameters named here; 79, tried below, lies
    // past 78.
    const Case cases[] = {
        { 0, 0.25f, "Reverb Level" }, { 1, 0.3f, "Reverb Decay" }, { 5, 0.25f, "Compression" },
        { 6, 0.7072f, "Master Volume" }, { 7, 0.5f, "Note C Pan" }, { 78, 0.5f, "Note B Pitch" },
    };

    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (editor->getDefaultValue (c.index), c.defaultValue) << c.index;
        EXPECT_EQ (editor->getParameterName (c.index), c.name);
        // getValueText answers with the parameter's name, the same string getParameterName gives.
        EXPECT_EQ (editor->getValueText (c.index), c.name);
        EXPECT_FLOAT_EQ (editor->getValue (c.index), parameter (c.index).getValue());
    }

    // Indices the widgets never pass change nothing and tell the host nothing.
    editor->valueBubble.setText ("kept");

    // Each callback is tried with an out-of-range index in every argument slot, including both
    // slots of popupValueChanged, and getValue answers 0 for these indices.
    for (const auto index : { -1, 79, 1000 })
    {
        editor->gestureBegin (nullptr, index);
        editor->valueChanged (nullptr, index, 0.5f);
        editor->gestureEnd (nullptr, index);
        editor->popupValueChanged (index, 0, 0.5f);
        editor->popupValueChanged (0, index, 0.5f);
        editor->padClicked (index);
        editor->refreshPopup (index, true);
        EXPECT_FLOAT_EQ (editor->getValue (index), 0.0f);
    }

    // Index 7 has no bubble text, so the update leaves the text set above.
    editor->updateValueBubble (7, 0.5f);
    EXPECT_EQ (editor->valueBubble.text, "kept");
    EXPECT_TRUE (host.reports.empty());
}

TEST_F (EditorCallbacks, CardSlidersReachTheirPadsParameters)
{
    struct Case
    {
        int pad;
        int row;
    };

    const Case cases[] = { { 0, 0 }, { 3, 1 }, { 6, 2 }, { 8, 3 }, { 11, 4 }, { 11, 5 } };

    for (const auto& c : cases)
    {
        // Opening a card adds it to the editor at the pad's popup bounds, rounded to whole pixels.
        editor->padClicked (c.pad);
        auto& card = editor->padCards[(size_t) c.pad];
        ASSERT_TRUE (card.isShown());
        EXPECT_EQ (card.getParentComponent(), editor.get());
        EXPECT_EQ (card.getBounds(), editor->getPopupBounds (c.pad).toNearestInt());

        host.clear();
        auto& slider = card.sliders[(size_t) c.row];
        // The press is at the handle's centre and the drag moves 30 pixels left of it. The
        // slider's value changes, the host sees begin, value, end for that pad's row, and the
        // row's label shows PopupPanel::valueText of the new value.
        const juce::Point<float> start { slider.getHandleBounds().getCentreX(), 5.0f };
        slider.mouseDown (mouseEventAt (slider, start));
        slider.mouseDrag (mouseEventAt (slider, start + juce::Point<float> (-30.0f, 0.0f), start));
        slider.mouseUp (mouseEventAt (slider, start + juce::Point<float> (-30.0f, 0.0f), start));

        const auto index = ParameterTable::padParameterIndex (c.pad, c.row);
        ASSERT_GE (host.reports.size(), 3u);
        EXPECT_EQ (host.reports.front(), report ("begin", index));
        EXPECT_EQ (host.reports[1], report ("value", index));
        EXPECT_EQ (host.reports.back(), report ("end", index));
        EXPECT_FLOAT_EQ (parameter (index).getValue(), slider.value);
        EXPECT_EQ (card.valueLabels[(size_t) c.row].getText(), PopupPanel::valueText (c.row, slider.value));

        card.hide();
        EXPECT_FALSE (card.isShown());
    }
}

TEST_F (EditorCallbacks, PickersSwitchRoomAndReverbCharacter)
{
    struct Case
    {
        QVList* list;
        int row;
        int expectedRoom;
        int expectedPreset;
        const char* faceText;
    };

    // Choosing a room leaves the preset at 0, and choosing a preset keeps the last room chosen
    // (1), so each picker sets only its own index.
    const Case cases[] = {
        { &editor->roomList, 4, 4, 0, "CLOSET" },
        { &editor->roomList, 1, 1, 0, "KITCHEN" },
        { &editor->presetList, 5, 1, 5, "DYNAMITE" },
        { &editor->presetList, 2, 1, 2, "MOONLIT" },
    };

    for (const auto& c : cases)
    {
        clickFace (*c.list);
        ASSERT_TRUE (c.list->isOpen());
        EXPECT_EQ (c.list->getBounds(), editor->getListBounds (c.list->listId).toNearestInt());

        chooseRow (*c.list, c.row);

        EXPECT_FALSE (c.list->isOpen());
        EXPECT_EQ (processor.roomIndex.load(), c.expectedRoom);
        EXPECT_EQ (processor.reverbPresetIndex.load(), c.expectedPreset);
        EXPECT_EQ (c.list->face.getText(), c.faceText);
    }

    // Picking never touches a host parameter.
    EXPECT_TRUE (host.reports.empty());
}

TEST_F (EditorCallbacks, ChoosingAnItemClosesBothDropDowns)
{
    clickFace (editor->presetList);
    ASSERT_TRUE (editor->presetList.isOpen());

    // Id 0 selects a room even though the preset list is the one open, and that list still closes.
    editor->listItemSelected (0, 2);
    EXPECT_FALSE (editor->presetList.isOpen());
    EXPECT_EQ (processor.roomIndex.load(), 2);

    // A stray id only closes; a stray item selects the first.
    clickFace (editor->roomList);
    editor->listItemSelected (7, 3);
    EXPECT_FALSE (editor->roomList.isOpen());
    EXPECT_EQ (processor.roomIndex.load(), 2);

    editor->listItemSelected (1, 9);
    EXPECT_EQ (processor.reverbPresetIndex.load(), 0);
}

TEST_F (EditorCallbacks, StateRestoreRefreshesPickersAndEveryCard)
{
    // A saved state from another instance with its own choices and pad settings.
    PlimAudioProcessor saved;
    saved.setRoom (3);
    saved.setReverbPreset (4);

    // Each pad and row gets its own value, 0.05 plus 0.01 per slot in pad-major order, so a
    // swapped slider or label would show in the checks below.
    for (int pad = 0; pad < ParameterTable::numPads; ++pad)
        for (int row = 0; row < PopupPanel::rowCount; ++row)
            saved.getParameters()[ParameterTable::padParameterIndex (pad, row)]->setValueNotifyingHost (
                0.05f + 0.01f * (float) (pad * PopupPanel::rowCount + row));

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    saved.prepareToPlay (44100.0, 64);
    saved.processBlock (buffer, midi);
    juce::MemoryBlock state;
    saved.getStateInformation (state);

    // A restore on the test's own thread updates the pickers and every card at once, with no tick
    // in between.
    processor.setStateInformation (state.getData(), (int) state.getSize());

    EXPECT_EQ (editor->roomList.face.getText(), "HALLWAY");
    EXPECT_EQ (editor->roomList.selectedIndex, 3);
    EXPECT_EQ (editor->presetList.face.getText(), "WOODEN");
    EXPECT_EQ (editor->presetList.selectedIndex, 4);

    for (int pad = 0; pad < ParameterTable::numPads; ++pad)
        for (int row = 0; row < PopupPanel::rowCount; ++row)
        {
            const auto value = parameter (ParameterTable::padParameterIndex (pad, row)).getValue();
            const auto& card = editor->padCards[(size_t) pad];
            EXPECT_NEAR (value, 0.05f + 0.01f * (float) (pad * PopupPanel::rowCount + row), 1.0e-5f);
            EXPECT_FLOAT_EQ (card.sliders[(size_t) row].value, value) << pad << " " << row;
            EXPECT_EQ (card.valueLabels[(size_t) row].getText(), PopupPanel::valueText (row, value)) << pad << " " << row;
        }
}

TEST_F (EditorCallbacks, RestoreWithNoEditorOpenTouchesNoWindow)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    closeEditor();

    processor.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}

// JUCE's own message-queue step (modal loops are off, so runDispatchLoopUntil is not built).
namespace juce
{
// Declared here to reach JUCE's own function; passing true makes it return false once nothing is
// pending.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

static void dispatchPendingMessages()
{
    // Keeps dispatching until a call finds the queue empty.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

TEST_F (EditorCallbacks, RestoreOnAnotherThreadRefreshesTheEditorFromTheMessageThread)
{
    PlimAudioProcessor saved;
    saved.setRoom (4);
    juce::MemoryBlock state;
    saved.getStateInformation (state);

    // The thread is joined, so the restore has finished, yet the face still shows the old room
    // until the queue is pumped. The editor refresh is posted to the message thread instead of
    // running on the restoring thread.
    std::thread restorer ([&] { processor.setStateInformation (state.getData(), (int) state.getSize()); });
    restorer.join();

    EXPECT_EQ (editor->roomList.face.getText(), "HOME OFFICE");
    dispatchPendingMessages();
    EXPECT_EQ (editor->roomList.face.getText(), "CLOSET");
}

TEST_F (EditorCallbacks, PendingRefreshIsDroppedWhenTheEditorClosesFirst)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    std::thread restorer ([&] { processor.setStateInformation (state.getData(), (int) state.getSize()); });
    restorer.join();
    // The window closes while its refresh is still queued, and dispatching afterwards must run
    // without it.
    closeEditor();

    dispatchPendingMessages();
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}
