/*
 * Checks the editor window itself: where each widget sits in the 1000 by 335 box centred in the
 * window, and what is shown at start. It also covers card and list geometry and what each timer
 * tick moves from the processor into the widgets. The fixture's tick calls timerCallback directly,
 * so each tick's effect on pad flashes, meters, scope dots and cards can be counted exactly.
 * layoutTable gives widget bounds relative to the box, and tests add the box origin for the window
 * size in use. The closing tests check that held gestures end and that the shared fonts are
 * released when the last window goes.
 */
#include "EditorWindowFixture.h"
#include "MouseEvents.h"
#include "PaintProbe.h"
#include "RepaintCounter.h"

#include "editor/SharedFonts.h"
#include "editor/gainToDecibels.h"
#include "engine/dsp/Float4Ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
struct LayoutRow
{
    const char* name;
    juce::Component* component;
    juce::Rectangle<int> offsetInBox;
};

// Offsets are for the box at the origin; callers add the box's offset for other window sizes.
std::vector<LayoutRow> layoutTable (PlimAudioProcessorEditor& e)
{
    using E = PlimAudioProcessorEditor;
    std::vector<LayoutRow> rows = {
        { "version", &e.versionLabel, { 901, 48, 39, 17 } },
        { "treble", &e.knobs[E::trebleKnob], { 584, 61, 66, 66 } },
        { "mid", &e.knobs[E::midKnob], { 585, 147, 66, 66 } },
        { "bass", &e.knobs[E::bassKnob], { 586, 233, 66, 66 } },
        { "space decay", &e.knobs[E::spaceDecayKnob], { 693, 233, 66, 66 } },
        { "space level", &e.knobs[E::spaceLevelKnob], { 769, 233, 66, 66 } },
        { "room face", &e.roomList.face, { 700, 59, 130, 38 } },
        { "preset face", &e.presetList.face, { 700, 109, 130, 38 } },
        { "compression", &e.compressionFader, { 866, 129, 36, 181 } },
        { "volume", &e.volumeFader, { 917, 129, 36, 181 } },
        { "meter left", &e.meterLeft, { 966, 135, 5, 172 } },
        { "meter right", &e.meterRight, { 971, 135, 5, 172 } },
        { "scope", &e.scope, { 692, 165, 146, 55 } },
    };

    // The grid shows pads 8-11 on top and 0-3 at the bottom.
    const int padAtColumnAndRow[3][4] = { { 8, 9, 10, 11 }, { 4, 5, 6, 7 }, { 0, 1, 2, 3 } };

    // Pads sit on a 124 by 94 pixel pitch from (28, 28), each 120 by 90; pad 0, at row 2 and
    // column 0, lands at (28, 216, 120, 90).
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            rows.push_back ({ "pad", &e.pads[(size_t) padAtColumnAndRow[row][column]],
                              { 28 + 124 * column, 28 + 94 * row, 120, 90 } });

    return rows;
}

// Popup bounds are floats; rounding to nearest gives the integer rectangle the cases compare.
juce::Rectangle<int> cardBounds (PlimAudioProcessorEditor& e, int pad)
{
    return e.getPopupBounds (pad).toNearestInt();
}
} // namespace

using EditorWindow = EditorWindowFixture;

TEST_F (EditorWindow, EveryWidgetSitsAtItsOffsetFromTheCentredBox)
{
    struct Size
    {
        int width;
        int height;
        juce::Point<int> origin;
    };

    // Odd sizes put the box half a pixel off; positions are truncated.
    const Size sizes[] = { { 1000, 335, { 0, 0 } }, { 1200, 435, { 100, 50 } }, { 1001, 336, { 0, 0 } }, { 1003, 338, { 1, 1 } } };

    for (const auto& size : sizes)
    {
        editor->setSize (size.width, size.height);

        for (const auto& row : layoutTable (*editor))
            EXPECT_EQ (row.component->getBounds(), row.offsetInBox + size.origin)
                << row.name << " at " << size.width << " x " << size.height;
    }
}

TEST_F (EditorWindow, WindowIsFixedAndEveryWidgetIsShown)
{
    // The window opens at exactly the box size.
    EXPECT_EQ (editor->getWidth(), 1000);
    EXPECT_EQ (editor->getHeight(), 335);

    for (const auto& row : layoutTable (*editor))
    {
        EXPECT_EQ (row.component->getParentComponent(), editor.get()) << row.name;
        EXPECT_TRUE (row.component->isVisible()) << row.name;
    }

    // The bubble lies above everything; cards and lists join the window only while open.
    EXPECT_EQ (editor->getChildren().getLast(), &editor->valueBubble);

    for (auto& card : editor->padCards)
        EXPECT_FALSE (card.isShown());

    EXPECT_FALSE (editor->roomList.isOpen());
    EXPECT_FALSE (editor->presetList.isOpen());
}

TEST_F (EditorWindow, VersionLabel)
{
    EXPECT_EQ (editor->versionLabel.getText(), "v1.0.2");
    EXPECT_EQ (editor->versionLabel.getJustificationType(), juce::Justification (juce::Justification::topRight));
    EXPECT_EQ (editor->versionLabel.findColour (juce::Label::textColourId), juce::Colour (0xff141414));
    EXPECT_FLOAT_EQ (editor->versionLabel.getFont().getHeight(), 12.0f);
}

TEST_F (EditorWindow, CardAndListGeometry)
{
    struct Case
    {
        int pad;
        juce::Rectangle<int> bounds;
        bool arrowOnLeft;
        float arrowY;
    };

    // Cards for pads in column 3 (3, 7 and 11) sit at x 5 with the arrow on the right; the others
    // have the arrow on the left. The arrow's y follows the pad's row: 146 for the bottom row, 92
    // for the middle and 59 for the top. Pads 12 and -1 get the fallback rectangle with the arrow
    // on the left at 50.
    const Case cases[] = {
        { 0, { 122, 102, 425, 238 }, true, 146.0f },  { 2, { 372, 102, 425, 238 }, true, 146.0f },
        { 3, { 5, 102, 425, 238 }, false, 146.0f },   { 4, { 122, 60, 425, 238 }, true, 92.0f },
        { 7, { 5, 60, 425, 238 }, false, 92.0f },     { 9, { 247, 0, 425, 238 }, true, 59.0f },
        { 11, { 5, 5, 425, 238 }, false, 59.0f },     { 12, { 10, 10, 400, 218 }, true, 50.0f },
        { -1, { 10, 10, 400, 218 }, true, 50.0f },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (cardBounds (*editor, c.pad), c.bounds) << "pad " << c.pad;
        EXPECT_EQ (editor->isPopupArrowOnLeft (c.pad), c.arrowOnLeft) << "pad " << c.pad;
        EXPECT_FLOAT_EQ (editor->getPopupArrowY (c.pad), c.arrowY) << "pad " << c.pad;
    }

    // Only list ids 0 and 1 have their own bounds; any other id gets (0, 0, 100, 100).
    EXPECT_EQ (editor->getListBounds (0), juce::Rectangle<float> (805.0f, 30.0f, 145.0f, 145.0f));
    EXPECT_EQ (editor->getListBounds (1), juce::Rectangle<float> (805.0f, 75.0f, 145.0f, 145.0f));
    EXPECT_EQ (editor->getListBounds (2), juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 100.0f));

    // Cards and lists move with the box; the fallbacks do not.
    editor->setSize (1200, 435);
    // The box origin here is (100, 50), so pad 11's card moves from (5, 5) to (105, 55) and list 1
    // from (805, 75) to (905, 125).
    EXPECT_EQ (cardBounds (*editor, 11), juce::Rectangle<int> (105, 55, 425, 238));
    EXPECT_EQ (cardBounds (*editor, 20), juce::Rectangle<int> (10, 10, 400, 218));
    EXPECT_EQ (editor->getListBounds (1), juce::Rectangle<float> (905.0f, 125.0f, 145.0f, 145.0f));
    EXPECT_EQ (editor->getListBounds (5), juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 100.0f));
}

TEST_F (EditorWindow, PaintsTheBackgroundInTheBoxOverTheDarkFill)
{
    // At 1100 by 435 the box spans x 50 to 1050 and y 50 to 385. That puts (10, 10) and (1090,
    // 425) outside it, and (55, 55) and (550, 217) inside.
    editor->setSize (1100, 435);
    const auto image = paintToImage (*editor);

    // Outside the box only the fill shows; inside it the bitmap covers it.
    EXPECT_EQ (image.getPixelAt (10, 10), juce::Colour (0xff454545));
    EXPECT_EQ (image.getPixelAt (1090, 425), juce::Colour (0xff454545));
    EXPECT_NE (image.getPixelAt (50 + 5, 50 + 5), juce::Colour (0xff454545));
    EXPECT_EQ (image.getPixelAt (50 + 500, 50 + 167).getAlpha(), 255);
}

TEST_F (EditorWindow, WidgetsFollowTheirParametersOnEveryTick)
{
    using E = PlimAudioProcessorEditor;
    struct Case
    {
        EComponent* widget;
        int parameterIndex;
    };

    const Case cases[] = {
        { &editor->knobs[E::spaceLevelKnob], 0 }, { &editor->knobs[E::spaceDecayKnob], 1 },
        { &editor->knobs[E::bassKnob], 2 },       { &editor->knobs[E::midKnob], 3 },
        { &editor->knobs[E::trebleKnob], 4 },     { &editor->compressionFader, 5 },
        { &editor->volumeFader, 6 },
    };

    // Slot i of refreshList holds the widget for parameter i, for all seven slots.
    ASSERT_EQ (editor->refreshList.size(), 7u);

    for (size_t i = 0; i < editor->refreshList.size(); ++i)
        EXPECT_EQ (editor->refreshList[i]->getParameterIndex(), (int) i);

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.widget->getParameterIndex(), c.parameterIndex);
        EXPECT_FLOAT_EQ (c.widget->value, parameter (c.parameterIndex).getValue());

        // Each parameter gets a distinct value, for example 0.725 for index 6, and one tick must
        // bring the widget to it.
        parameter (c.parameterIndex).setValueNotifyingHost (0.125f + 0.1f * (float) c.parameterIndex);
        tick();
        EXPECT_FLOAT_EQ (c.widget->value, 0.125f + 0.1f * (float) c.parameterIndex) << c.parameterIndex;
    }

    // The refresh shows values; it tells the host nothing.
    host.clear();
    tick (3);
    EXPECT_TRUE (host.reports.empty());
}

TEST_F (EditorWindow, TimerTakesTriggerFlagsAndFlashesPads)
{
    auto& flags = processor.sampler.padTriggered;
    auto& pad = editor->pads[5];

    // A pad struck on every tick stays lit.
    for (int i = 0; i < 4; ++i)
    {
        // The flag is set anew before each tick. The tick takes it back to 0, keeps the pad lit
        // and restarts its fade count at 0.
        flags[5].store (1);
        tick();
        EXPECT_EQ (flags[5].load(), 0) << "taken on tick " << i;
        EXPECT_TRUE (pad.lit);
        EXPECT_EQ (pad.fadeCounter, 0);
    }

    // After the last strike it goes out exactly on the 10th tick, its plate repainted on each.
    auto& repaints = RepaintCounter::attachTo (pad);

    // fadeCounter counts the ticks since the last strike; lit turns false when the count reaches
    // 10, and each of those ten ticks repaints once.
    for (int i = 1; i <= 10; ++i)
    {
        tick();
        EXPECT_EQ (pad.lit, i < 10) << "tick " << i;
        EXPECT_EQ (pad.fadeCounter, i);
        EXPECT_EQ (repaints.repaints, i);
    }

    // Once the pad is out, further ticks neither relight nor repaint it.
    tick (5);
    EXPECT_FALSE (pad.lit);
    EXPECT_EQ (repaints.repaints, 10);

    // Strikes on pad 5 light no other pad.
    for (int other = 0; other < ParameterTable::numPads; ++other)
        EXPECT_FALSE (editor->pads[(size_t) other].lit) << other;
}

TEST_F (EditorWindow, EveryPadFlagIsTakenAndFlashesItsOwnPad)
{
    for (int p = 0; p < ParameterTable::numPads; ++p)
    {
        processor.sampler.padTriggered[(size_t) p].store (1);
        tick();

        for (int q = 0; q < ParameterTable::numPads; ++q)
            EXPECT_EQ (editor->pads[(size_t) q].lit, q == p) << "struck " << p << ", pad " << q;

        EXPECT_EQ (processor.sampler.padTriggered[(size_t) p].load(), 0);
        // Ten ticks put the struck pad out again, so only the next pad is lit at the following
        // check.
        tick (10);
    }
}

TEST_F (EditorWindow, MetersTakePeaksAndFallOneDecibelPerTick)
{
    struct Step
    {
        float peakLeft;
        float peakRight;
        float shownLeft;
        float shownRight;
    };

    // The right meter's expected levels are built from gainToDecibels (0.5), so they track that
    // function exactly.
    const auto minus6 = gainToDecibels (0.5f);
    // In the fourth step the left peak of 0.9 is above the falling -2 dB and takes over. The right
    // peak of 0.25 lies below -6 dB less three ticks of fall, so the right meter keeps falling.
    const Step steps[] = {
        { 1.0f, 0.5f, 0.0f, minus6 },               // a peak takes over at once
        { 0.0f, 0.0f, -1.0f, minus6 - 1.0f },       // silence: down by 1 dB
        { 0.5f, 0.0f, -2.0f, minus6 - 2.0f },       // a peak below the falling level changes nothing
        { 0.9f, 0.25f, gainToDecibels (0.9f), minus6 - 3.0f },
        { 2.0f, 1.0f, gainToDecibels (2.0f), 0.0f }, // above full scale shows as it is
    };

    for (const auto& s : steps)
    {
        processor.peakLeft.store (s.peakLeft);
        processor.peakRight.store (s.peakRight);
        tick();
        // Each tick takes the peaks and resets both to 0.
        EXPECT_EQ (processor.peakLeft.load(), 0.0f);
        EXPECT_EQ (processor.peakRight.load(), 0.0f);
        EXPECT_NEAR (editor->meterLeft.getLevelDb(), s.shownLeft, 1.0e-4f);
        EXPECT_NEAR (editor->meterRight.getLevelDb(), s.shownRight, 1.0e-4f);
    }

    // Silence falls to -100 dB and stays there.
    tick (200);
    EXPECT_EQ (editor->meterLeft.getLevelDb(), -100.0f);
    EXPECT_EQ (editor->meterRight.getLevelDb(), -100.0f);
    EXPECT_EQ (editor->meterLeft.ledCount, 36);
    EXPECT_EQ (editor->meterRight.ledCount, 36);
}

TEST_F (EditorWindow, NonFinitePeaksLeaveTheMetersDrawable)
{
    processor.peakLeft.store (0.5f);
    tick();
    const auto before = editor->meterLeft.getLevelDb();

    // NaN and infinity are stored as peaks. Both levels must stay finite, and the left one must
    // not rise.
    processor.peakLeft.store (std::numeric_limits<float>::quiet_NaN());
    processor.peakRight.store (std::numeric_limits<float>::infinity());
    tick();

    EXPECT_TRUE (std::isfinite (editor->meterLeft.getLevelDb()));
    EXPECT_TRUE (std::isfinite (editor->meterRight.getLevelDb()));
    EXPECT_LE (editor->meterLeft.getLevelDb(), before);

    // A runaway peak still falls back.
    tick (300);
    EXPECT_EQ (editor->meterRight.getLevelDb(), -100.0f);
    paintToImage (*editor);
}

namespace
{
struct RingFrame
{
    float left;
    float right;
    juce::uint32 block;

    // Compares the raw bytes of the fields, so frames match only when bitwise equal: 0.0 and -0.0
    // differ, and a NaN matches itself.
    bool operator== (const RingFrame& other) const
    {
        return std::memcmp (this, &other, sizeof (RingFrame)) == 0;
    }
};

std::vector<RingFrame> ringContents (const PlimAudioProcessor& processor)
{
    std::vector<RingFrame> frames;

    // Reads every slot of the ring with atomic loads, in slot order, regardless of the write
    // index.
    for (int i = 0; i < PlimAudioProcessor::scopeLength; ++i)
    {
        const auto& frame = processor.scopeBuffer[i];
        frames.push_back ({ frame.left.load(), frame.right.load(), frame.block.load() });
    }

    return frames;
}

void renderBlock (PlimAudioProcessor& processor, int numSamples, bool withNote)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::MidiBuffer midi;

    // The note-on at sample 0 is what makes the block write the non-zero frames the test asserts.
    if (withNote)
        midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 127), 0);

    processor.processBlock (buffer, midi);
}

// The dots a scope shows for these ring frames, each faded over the given number of ticks.
void expectDotsOf (const StereoScope& shown, const std::vector<RingFrame>& frames, int ticks)
{
    std::vector<Float4> expected;

    for (const auto& frame : frames)
    {
        auto left = frame.left;
        auto right = frame.right;

        // Each tick scales a dot by 0.9, so after 5 ticks a frame value of 1.0 is expected near
        // 0.59.
        for (int i = 0; i < ticks; ++i)
        {
            left *= 0.9f;
            right *= 0.9f;
        }

        expected.push_back (make4 (left, right, 0.0f, 0.0f));
    }

    // A fresh scope with the same bounds, fed the faded frames, gives the expected intensity and
    // points, so the check follows StereoScope's own update instead of restating it.
    StereoScope reference;
    reference.setBounds (shown.getBounds());
    reference.update (expected.data());

    EXPECT_EQ (shown.getIntensity(), reference.getIntensity());

    for (int i = 0; i < StereoScope::frameCount; ++i)
        ASSERT_EQ (shown.getPoint (i), reference.getPoint (i)) << "dot " << i;
}
} // namespace

// The timer only reads the ring the audio thread fills: what the audio thread wrote stays as it
// wrote it, while the dots drawn from it fade by 0.9 on every tick until new frames come.
TEST_F (EditorWindow, TicksLeaveTheScopeRingAsWrittenAndFadeTheDots)
{
    processor.prepareToPlay (44100.0, 512);
    renderBlock (processor, 512, true);
    const auto written = ringContents (processor);
    // More than 100 non-zero left samples show that the note reached the ring.
    ASSERT_GT (std::count_if (written.begin(), written.end(), [] (const RingFrame& f) { return f.left != 0.0f; }), 100);

    int ticked = 0;

    // ticks is a running total: the loop ticks once, then once more, then three more times, and
    // compares against dots faded 1, 2 and 5 times.
    for (const int ticks : { 1, 2, 5 })
    {
        SCOPED_TRACE (ticks);
        tick (ticks - ticked);
        ticked = ticks;
        EXPECT_EQ (ringContents (processor), written);
        expectDotsOf (editor->scope, written, ticks);
    }

    // A silent block overwrites the ring; one tick later the dots show the new frames faded once,
    // not the old ones faded further.
    renderBlock (processor, 512, false);
    const auto newer = ringContents (processor);
    tick();
    EXPECT_EQ (ringContents (processor), newer);
    expectDotsOf (editor->scope, newer, 1);
}

// A new prepare empties the ring on the audio thread's next block, and the old dots go with it.
TEST_F (EditorWindow, APrepareEmptiesTheScopeRingAtTheNextBlock)
{
    processor.prepareToPlay (44100.0, 512);
    renderBlock (processor, 512, true);
    tick();
    const auto played = ringContents (processor);
    // Before the new prepare, every slot from 65 on holds sound, so their emptiness below comes
    // from the prepare.
    ASSERT_TRUE (std::all_of (played.begin() + 65, played.end(), [] (const RingFrame& f) { return f.left != 0.0f; }));

    processor.prepareToPlay (48000.0, 512);
    renderBlock (processor, 64, false);
    tick();

    // The block wrote slots 1..64 from the start of the ring; every other slot is empty.
    EXPECT_EQ (processor.scopeWriteIndex, 64);
    const auto frames = ringContents (processor);
    const auto isEmpty = [] (const RingFrame& f) { return f.left == 0.0f && f.right == 0.0f; };
    EXPECT_TRUE (isEmpty (frames.front()));
    EXPECT_TRUE (std::all_of (frames.begin() + 65, frames.end(), isEmpty));
    // After one tick the dots follow the emptied ring, so none of the old frames remain drawn.
    expectDotsOf (editor->scope, frames, 1);
}

TEST_F (EditorWindow, CardsHoldTheirPadsParametersFromTheStart)
{
    for (int pad = 0; pad < ParameterTable::numPads; ++pad)
        for (int row = 0; row < PopupPanel::rowCount; ++row)
        {
            // Every card slider and label shows its parameter as soon as the window opens, before
            // any tick.
            const auto value = parameter (ParameterTable::padParameterIndex (pad, row)).getValue();
            EXPECT_FLOAT_EQ (editor->padCards[(size_t) pad].sliders[(size_t) row].value, value);
            EXPECT_EQ (editor->padCards[(size_t) pad].valueLabels[(size_t) row].getText(), PopupPanel::valueText (row, value));
        }

    // A host change reaches the card on the next tick.
    parameter (ParameterTable::padParameterIndex (10, ParameterTable::padGain)).setValueNotifyingHost (0.5f);
    tick();
    EXPECT_FLOAT_EQ (editor->padCards[10].sliders[ParameterTable::padGain].value, 0.5f);
    // The label is refreshed with the slider: pad gain at 0.5 reads -6.0 dB.
    EXPECT_EQ (editor->padCards[10].valueLabels[ParameterTable::padGain].getText(), "-6.0 dB");
}

TEST_F (EditorWindow, ConstructionClearsStaleTriggersAndShowsTheEngineChoices)
{
    // The trigger flag and the engine choices are set while no editor exists, so the new editor
    // must read them when it is built.
    closeEditor();
    processor.sampler.padTriggered[3].store (1);
    processor.setRoom (3);
    processor.setReverbPreset (5);
    openEditor();

    EXPECT_FALSE (editor->pads[3].lit);
    EXPECT_EQ (editor->roomList.face.getText(), "HALLWAY");
    EXPECT_EQ (editor->roomList.selectedIndex, 3);
    EXPECT_EQ (editor->presetList.face.getText(), "DYNAMITE");
    EXPECT_EQ (editor->presetList.selectedIndex, 5);
}

TEST_F (EditorWindow, ClosingTheWindowWithACardOpenEndsItsGestureAndReleasesTheFonts)
{
    editor->padClicked (2);
    auto& slider = editor->padCards[2].sliders[ParameterTable::padPitch];
    // A press alone opens the slider's gesture, and the window then closes with the slider still
    // held.
    slider.mouseDown (mouseEventAt (slider, { 5.0f, 5.0f }));
    ASSERT_EQ (host.reports.front(), "begin " + std::to_string (ParameterTable::padParameterIndex (2, ParameterTable::padPitch)));

    closeEditor();

    EXPECT_EQ (host.reports.back(), "end " + std::to_string (ParameterTable::padParameterIndex (2, ParameterTable::padPitch)));
    // With the only window gone, the shared fonts are released.
    EXPECT_EQ (SharedFonts::get(), nullptr);
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}

TEST_F (EditorWindow, ClosingTheWindowWhileAKnobOrFaderIsHeldEndsItsGesture)
{
    for (size_t slot = 0; slot < editor->refreshList.size(); ++slot)
    {
        auto& widget = *editor->refreshList[slot];
        const auto index = widget.getParameterIndex();
        host.clear();
        // Each widget is pressed and dragged 20 pixels up but never released before the close; a
        // new editor is opened for the next slot.
        widget.mouseDown (mouseEventAt (widget, { 18.0f, 60.0f }));
        widget.mouseDrag (mouseEventAt (widget, { 18.0f, 40.0f }, { 18.0f, 60.0f }));

        closeEditor();

        ASSERT_FALSE (host.reports.empty());
        EXPECT_EQ (host.reports.front(), "begin " + std::to_string (index));
        EXPECT_EQ (host.reports.back(), "end " + std::to_string (index));
        openEditor();
    }
}

TEST_F (EditorWindow, TwoWindowsShareTheFontsUntilTheLastCloses)
{
    PlimAudioProcessor second;
    // The second processor's editor holds the fonts too. Closing the fixture's window must leave
    // the same fonts in place, and the other window must still paint with them.
    std::unique_ptr<juce::AudioProcessorEditor> other (second.createEditorIfNeeded());
    const auto* fonts = SharedFonts::get();
    ASSERT_NE (fonts, nullptr);

    closeEditor();
    EXPECT_EQ (SharedFonts::get(), fonts);
    paintToImage (*other);

    closeAsAHostDoes (other);
    EXPECT_EQ (SharedFonts::get(), nullptr);
}
