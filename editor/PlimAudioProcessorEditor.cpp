/*
 * Builds the plug-in window and binds its knobs, faders, pickers, pads and pad cards to the
 * processor's host parameters, acting as their callback and delegate. User actions arrive through
 * valueChanged, the gesture calls and the list, pad and card callbacks, and go to the host with
 * setValueNotifyingHost or to the processor's setters. A timer works the other way: it refreshes
 * every registered widget and fades the value bubble. It also drains pad triggers and peaks with
 * atomic exchange and feeds the scope. Everything is placed relative to a 1000 x 335 box centred
 * in the window.
 */
#include "editor/PlimAudioProcessorEditor.h"

#include "editor/BubbleValueText.h"
#include "editor/SharedFonts.h"
#include "editor/gainToDecibels.h"
#include "editor/loadImageResource.h"
#include "engine/ReverbSettingTable.h"

namespace
{
struct PadRow
{
    const char* title;
    const char* noteName;
    const char* imageName;
};

// Indexed by pad number; the note names climb chromatically from C at pad 0 to B at pad 11.
constexpr PadRow padTable[ParameterTable::numPads] = {
    { "SOFA SLAP", "C", "sofa_clap" },        { "STICK ON EDGE", "C#", "stick_on_edge" },
    { "SNUSDOSA", "D", "snusdosa" },          { "FINGER SNAP", "D#", "finger_snap" },
    { "HAND CLAP", "E", "hand_clap" },        { "POT", "F", "pot" },
    { "PAPER SCRATCH", "F#", "paper_scratch" }, { "TOY DRUM", "G", "toy_drum" },
    { "CAR KEYS", "G#", "car_keys" },         { "SILVERWARE", "A", "silverware" },
    { "BIG BOX", "A#", "big_box" },           { "FLOOR STOMP", "B", "floor_stomp" },
};

// Grid cells row by row over four columns: the top row holds the highest pads.
constexpr int padGridOrder[ParameterTable::numPads] = { 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3 };
// resized walks every grid cell and picks pads through padGridOrder, so a count mismatch would
// leave a pad unplaced.
static_assert (EditorLayout::padCellCount == ParameterTable::numPads, "one grid cell per pad");

struct Placement
{
    float x;
    float y;
};

// Each pad's card, relative to the box origin; the card of a right-column pad sits to its left.
constexpr Placement popupPlacement[ParameterTable::numPads] = {
    { 122.0f, 102.0f }, { 247.0f, 102.0f }, { 372.0f, 102.0f }, { 5.0f, 102.0f },
    { 122.0f, 60.0f },  { 247.0f, 60.0f },  { 372.0f, 60.0f },  { 5.0f, 60.0f },
    { 122.0f, 0.0f },   { 247.0f, 0.0f },   { 372.0f, 0.0f },   { 5.0f, 5.0f },
};

// Every card has this size; only its origin differs from pad to pad.
constexpr float popupWidth = 425.0f;
constexpr float popupHeight = 238.0f;

constexpr juce::uint32 windowFill = 0xff454545;
constexpr juce::uint32 versionInk = 0xff141414;

bool isPad (int pad) noexcept
{
    return pad >= 0 && pad < ParameterTable::numPads;
}

// The host parameter index of a pad card's row, or -1 for a pad or row outside the cards.
int cardParameterIndex (int pad, int row) noexcept
{
    const auto isRow = row >= 0 && row < PopupPanel::rowCount;
    // The -1 makes parameterAt return null, so card calls for a stray pad or row change nothing.
    return isPad (pad) && isRow ? ParameterTable::padParameterIndex (pad, row) : -1;
}

// A layout box at its offset from the box origin, truncated to whole pixels.
juce::Rectangle<int> boxRect (juce::Point<float> origin, EditorLayout::Box box)
{
    // With an origin x of 12.5, the treble knob's x of 584 becomes 596.
    return { (int) (origin.x + (float) box.x), (int) (origin.y + (float) box.y), box.w, box.h };
}
} // namespace

PlimAudioProcessorEditor::PlimAudioProcessorEditor (PlimAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner), processor (owner)
{
    // Acquired before any widget asks SharedFonts for a font, and released last in the destructor.
    SharedFonts::acquire (SharedFonts::fromEmbeddedTypeface ("RobotoMonoMedium_ttf"),
                          SharedFonts::fromEmbeddedTypeface ("RubikRegular_ttf"));
    background = loadImageResource ("bg");

    versionLabel.setText ("v1.0.2", juce::dontSendNotification);
    versionLabel.setFont (SharedFonts::text (12.0f));
    versionLabel.setJustificationType (juce::Justification::topRight);
    versionLabel.setColour (juce::Label::textColourId, juce::Colour (versionInk));
    addAndMakeVisible (versionLabel);

    addKnob (knobs[spaceLevelKnob], "knob_space_level", ParameterTable::reverbLevel);
    addKnob (knobs[spaceDecayKnob], "knob_space_decay", ParameterTable::reverbDecay);
    addKnob (knobs[bassKnob], "knob_tone_bass", ParameterTable::bass);
    addKnob (knobs[midKnob], "knob_tone_mid", ParameterTable::mid);
    addKnob (knobs[trebleKnob], "knob_tone_treble", ParameterTable::treble);

    compressionFader.setParameterIndex (ParameterTable::compression);
    compressionFader.setCallback (this);
    volumeFader.setParameterIndex (ParameterTable::masterVolume);
    volumeFader.setCallback (this);
    addAndMakeVisible (compressionFader);
    addAndMakeVisible (volumeFader);
    refreshList.push_back (&compressionFader);
    refreshList.push_back (&volumeFader);

    setUpPicker (roomList, roomListId, roomDisplayNames.data(), ReverbSettingTable::numRooms, processor.roomIndex.load());
    setUpPicker (presetList, presetListId, reverbPresetDisplayNames.data(), ReverbSettingTable::numPresets,
                 processor.reverbPresetIndex.load());
    addAndMakeVisible (roomList.face);
    addAndMakeVisible (presetList.face);

    setUpPads();
    addAndMakeVisible (scope);

    meterLeft.ledCount = ledCount;
    meterRight.ledCount = ledCount;
    addAndMakeVisible (meterLeft);
    addAndMakeVisible (meterRight);

    // Last, so the bubble lies above every other child.
    addAndMakeVisible (valueBubble);

    // Triggers stored before the window opened are dropped, so no pad flashes for an old hit.
    for (int pad = 0; pad < ParameterTable::numPads; ++pad)
        processor.sampler.padTriggered[(size_t) pad].store (0);

    setSize (editorWidth, editorHeight);
    // One tick by hand shows the current values and levels before the first interval passes.
    timerCallback();
    startTimer (timerIntervalMs);
}

PlimAudioProcessorEditor::~PlimAudioProcessorEditor()
{
    // Stopped first, so no tick runs while the widgets are released and the panels closed.
    stopTimer();
    // A held knob or fader and an open card end their gestures here, so the host never keeps
    // a touch the window can no longer finish.
    for (auto* widget : refreshList)
        widget->releasePress();

    closeTransientPanels();
    // Pairs with the acquire in the constructor.
    SharedFonts::release();
}

void PlimAudioProcessorEditor::closeTransientPanels()
{
    for (auto& card : padCards)
        card.hide();

    presetList.close();
    roomList.close();
}

void PlimAudioProcessorEditor::addKnob (QVImageKnob& knob, const char* imageName, int parameterIndex)
{
    // Each knob is registered in refreshList, so the timer refreshes it and the destructor
    // releases it, and it starts at the host's current value.
    knob.setup (parameterIndex, imageName, this);
    refreshList.push_back (&knob);
    addAndMakeVisible (knob);
    knob.setValue (getValue (parameterIndex), true);
}

void PlimAudioProcessorEditor::setUpPicker (QVList& list, int id, const char* const* names, int count, int selected)
{
    // The engine keeps its indices in range; a stray one still shows the first item.
    const auto shown = selected >= 0 && selected < count ? selected : 0;

    list.overlayParent = this;
    list.listId = id;
    list.delegate = this;
    list.items = names;
    list.itemCount = count;
    list.selectedIndex = shown;
    list.face.setText (names[shown]);
}

void PlimAudioProcessorEditor::setUpPads()
{
    // The pad number is the tile's index, the card's index and, through padTable, the key to its
    // texts. Cards are filled without a repaint, since nothing is shown yet.
    for (int pad = 0; pad < ParameterTable::numPads; ++pad)
    {
        const auto& row = padTable[pad];
        pads[(size_t) pad].setup (row.title, row.noteName, row.imageName, pad, this);
        padCards[(size_t) pad].setup (pad, this, this);
        addAndMakeVisible (pads[(size_t) pad]);
        refreshPopup (pad, false);
    }
}

juce::AudioProcessorParameter* PlimAudioProcessorEditor::parameterAt (int index) const
{
    const auto& parameters = processor.getParameters();
    // Every host call goes through here, so an index of -1 or past the end becomes null and the
    // caller does nothing.
    return index >= 0 && index < parameters.size() ? parameters[index] : nullptr;
}

juce::Point<float> PlimAudioProcessorEditor::boxOrigin() const
{
    // Centres the 1000 x 335 box: a 1200 x 435 window gives an origin of (100, 50).
    return { (float) (getWidth() * 0.5 - 500.0), (float) (getHeight() * 0.5 - 167.5) };
}

void PlimAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Fills the whole window first, since a larger window leaves space around the box.
    g.fillAll (juce::Colour (windowFill));

    if (background.isValid())
    {
        const auto origin = boxOrigin();
        g.drawImage (background, { origin.x, origin.y, (float) editorWidth, (float) editorHeight },
                     juce::RectanglePlacement::stretchToFit);
    }
}

void PlimAudioProcessorEditor::resized()
{
    using Layout = EditorLayout;
    const auto o = boxOrigin();

    versionLabel.setBounds (boxRect (o, Layout::versionLabel));
    knobs[trebleKnob].setBounds (boxRect (o, Layout::trebleKnob));
    knobs[midKnob].setBounds (boxRect (o, Layout::midKnob));
    knobs[bassKnob].setBounds (boxRect (o, Layout::bassKnob));
    knobs[spaceDecayKnob].setBounds (boxRect (o, Layout::spaceDecayKnob));
    knobs[spaceLevelKnob].setBounds (boxRect (o, Layout::spaceLevelKnob));
    roomList.face.setBounds (boxRect (o, Layout::roomPicker));
    presetList.face.setBounds (boxRect (o, Layout::presetPicker));
    compressionFader.setBounds (boxRect (o, Layout::compressionFader));
    volumeFader.setBounds (boxRect (o, Layout::volumeFader));
    meterLeft.setBounds (boxRect (o, Layout::meterLeft));
    meterRight.setBounds (boxRect (o, Layout::meterRight));

    // Cell 0, at the top left, holds pad 8, and cell 8, at the bottom left, holds pad 0.
    for (int cell = 0; cell < Layout::padCellCount; ++cell)
        pads[(size_t) padGridOrder[cell]].setBounds (boxRect (o, Layout::padCell (cell)));

    scope.setBounds (boxRect (o, Layout::scope));
}

void PlimAudioProcessorEditor::timerCallback()
{
    // With notify off, host-side changes are shown without being reported back as edits.
    for (auto* widget : refreshList)
        widget->refresh (false);

    valueBubble.fadeStep();
    takePadTriggers();
    takePeaks();
    showScope();
}

void PlimAudioProcessorEditor::takePadTriggers()
{
    for (int pad = 0; pad < ParameterTable::numPads; ++pad)
    {
        // exchange reads and clears in one step, so a trigger stored between a read and a separate
        // clear is not lost.
        const auto triggered = processor.sampler.padTriggered[(size_t) pad].exchange (0) != 0;
        pads[(size_t) pad].flashTick (triggered);
        // Every card is refilled and repainted each tick, open or not, so it follows host changes.
        refreshPopup (pad, true);
    }
}

void PlimAudioProcessorEditor::takePeaks()
{
    // The shown level falls by at most 1 dB per tick; a louder peak takes over at once.
    const auto follow = [] (Meters& meter, float peak)
    {
        // A meter at -20 dB whose new peak reads -30 dB shows -21 dB; a peak reading -10 dB shows
        // -10 dB at once.
        const auto d = gainToDecibels (peak);
        const auto fallen = meter.getLevelDb() - 1.0f;
        meter.setLevelDb (d > fallen ? d : fallen);
        meter.repaint();
    };

    // exchange(0) leaves each tick only the peaks that arrived since the last one.
    follow (meterLeft, processor.peakLeft.exchange (0.0f));
    follow (meterRight, processor.peakRight.exchange (0.0f));
}

void PlimAudioProcessorEditor::showScope()
{
    scopeTrail.take (processor.scopeBuffer.get());
    scope.update (scopeTrail.frames());
}

void PlimAudioProcessorEditor::refreshPopup (int pad, bool shouldRepaint)
{
    if (! isPad (pad))
        return;

    auto& card = padCards[(size_t) pad];

    for (int row = 0; row < PopupPanel::rowCount; ++row)
    {
        // getValue gives the normalised host value, which both the slider and the row text
        // receive.
        const auto value = getValue (ParameterTable::padParameterIndex (pad, row));
        card.sliders[(size_t) row].setValue (value);
        card.updateRowText (row, value);
    }

    if (shouldRepaint)
        card.repaint();
}

juce::Rectangle<float> PlimAudioProcessorEditor::getPopupBounds (int pad)
{
    if (! isPad (pad))
        return { 10.0f, 10.0f, 400.0f, 218.0f };

    const auto o = boxOrigin();
    const auto& place = popupPlacement[pad];
    return { o.x + place.x, o.y + place.y, popupWidth, popupHeight };
}

bool PlimAudioProcessorEditor::isPopupArrowOnLeft (int pad)
{
    // Pads 3, 7 and 11 sit in the right grid column, whose cards open to their left, so their
    // arrow is not on the left.
    return pad % 4 != 3;
}

float PlimAudioProcessorEditor::getPopupArrowY (int pad)
{
    // One arrow height for each group of four pads; any other pad gets 50.
    if (pad >= 0 && pad <= 3)
        return 146.0f;

    if (pad >= 4 && pad <= 7)
        return 92.0f;

    if (pad >= 8 && pad <= 11)
        return 59.0f;

    return 50.0f;
}

juce::Rectangle<float> PlimAudioProcessorEditor::getListBounds (int listId)
{
    const auto o = boxOrigin();

    // Both lists open at the same x, with the preset list 45 px lower than the room list.
    if (listId == roomListId)
        return { o.x + 805.0f, o.y + 30.0f, 145.0f, 145.0f };

    if (listId == presetListId)
        return { o.x + 805.0f, o.y + 75.0f, 145.0f, 145.0f };

    return { 0.0f, 0.0f, 100.0f, 100.0f };
}

void PlimAudioProcessorEditor::valueChanged (EComponent* source, int index, float value)
{
    // The source is not used: the index alone picks the host parameter.
    if (auto* parameter = parameterAt (index))
        parameter->setValueNotifyingHost (value);

    if (index >= 0 && index < ParameterTable::numParameters)
        updateValueBubble (index, fromNormalised (parameterSpecs[(size_t) index], value));
}

void PlimAudioProcessorEditor::mousePressed (EComponent* source, int index, juce::Point<float>)
{
    if (source != nullptr)
        valueBubble.setBounds ((int) (source->getX() + source->getWidth() * 0.5 - 25.0), source->getY() - 20, 50, 18);

    if (index >= 0 && index < ParameterTable::numParameters)
        updateValueBubble (index, fromNormalised (parameterSpecs[(size_t) index], getValue (index)));

    valueBubble.active = true;
}

void PlimAudioProcessorEditor::mouseReleased (EComponent* source, int index)
{
    valueBubble.active = false;
}

void PlimAudioProcessorEditor::updateValueBubble (int index, float plainValue)
{
    // Any other index leaves the bubble's previous text as it was.
    if (BubbleValueText::hasText (index))
        valueBubble.setText (BubbleValueText::forParameter (index, plainValue));
}

juce::String PlimAudioProcessorEditor::getValueText (int index)
{
    // Returns the parameter's name, not its value.
    return getParameterName (index);
}

juce::String PlimAudioProcessorEditor::getParameterName (int index)
{
    if (index < 0 || index >= ParameterTable::numParameters)
        return {};

    return parameterSpecs[(size_t) index].name;
}

float PlimAudioProcessorEditor::getDefaultValue (int index)
{
    if (index < 0 || index >= ParameterTable::numParameters)
        return 0.0f;

    const auto& spec = parameterSpecs[(size_t) index];
    // The spec's default, converted to the normalised form that the widgets and the host use.
    return toNormalised (spec, spec.defaultAsFloat());
}

float PlimAudioProcessorEditor::getValue (int index)
{
    const auto* parameter = parameterAt (index);
    // A missing parameter reads as 0.
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}

void PlimAudioProcessorEditor::gestureBegin (EComponent* source, int index)
{
    if (auto* parameter = parameterAt (index))
        parameter->beginChangeGesture();
}

void PlimAudioProcessorEditor::gestureEnd (EComponent* source, int index)
{
    if (auto* parameter = parameterAt (index))
        parameter->endChangeGesture();
}

void PlimAudioProcessorEditor::listItemSelected (int listId, int index)
{
    // Both lists close before the choice is applied, whichever one sent it.
    if (presetList.isOpen())
        presetList.close();

    if (roomList.isOpen())
        roomList.close();

    // An id matching neither list is ignored.
    if (listId == roomListId)
        processor.setRoom (index);
    else if (listId == presetListId)
        processor.setReverbPreset (index);
}

void PlimAudioProcessorEditor::padClicked (int pad)
{
    if (isPad (pad))
        padCards[(size_t) pad].show();
}

void PlimAudioProcessorEditor::popupValueChanged (int pad, int row, float value)
{
    // Unlike valueChanged, card edits leave the value bubble untouched.
    if (auto* parameter = parameterAt (cardParameterIndex (pad, row)))
        parameter->setValueNotifyingHost (value);
}

void PlimAudioProcessorEditor::popupGestureBegin (int pad, int row)
{
    // Cards call with no source; the gesture needs only the index.
    gestureBegin (nullptr, cardParameterIndex (pad, row));
}

void PlimAudioProcessorEditor::popupGestureEnd (int pad, int row)
{
    gestureEnd (nullptr, cardParameterIndex (pad, row));
}

void PlimAudioProcessorEditor::refreshFromProcessor()
{
    // Re-reads the processor's preset and room indices and refills every card, so state changed
    // outside the window is shown.
    presetList.setSelectedIndex (processor.reverbPresetIndex.load());
    roomList.setSelectedIndex (processor.roomIndex.load());

    for (int pad = 0; pad < ParameterTable::numPads; ++pad)
        refreshPopup (pad, true);
}
