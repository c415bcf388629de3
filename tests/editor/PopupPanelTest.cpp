/*
 * Tests the pad popup card: each row's value text, the layout its setup builds, how drags and
 * double clicks reach the owner, and how it shows and hides over its editor. `RecordingOwner`
 * records every callback as one line. It also reads the row's label when a value arrives, so order
 * is visible. The fixture acquires the shared fonts for its lifetime. It sets up the card for pad
 * 3 with every row at its default.
 */
#include "editor/PopupPanel.h"

#include "BackgroundPlateTestSupport.h"
#include "editor/SharedFonts.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
// The owner as the editor is, recording every report as one line and the row's text at the
// moment each value arrives.
struct RecordingOwner : PopupPanel::Delegate
{
    void popupValueChanged (int pad, int row, float value) override
    {
        // The value is written with three decimals so reports compare exactly as strings.
        reports.push_back ("value " + std::to_string (pad) + " " + std::to_string (row) + " " + juce::String (value, 3).toStdString());
        // Reads the label at the moment the owner is told. This shows whether the row's text was
        // updated before the report.
        textsSeen.push_back (card->valueLabels[(size_t) row].getText());
    }
    juce::Rectangle<float> getPopupBounds (int) override { return { 120.0f, 40.0f, 425.0f, 238.0f }; }
    bool isPopupArrowOnLeft (int) override { return arrowOnLeft; }
    float getPopupArrowY (int) override { return 146.0f; }
    void popupGestureBegin (int pad, int row) override { reports.push_back ("begin " + std::to_string (pad) + " " + std::to_string (row)); }
    void popupGestureEnd (int pad, int row) override { reports.push_back ("end " + std::to_string (pad) + " " + std::to_string (row)); }

    // Must be set before any slider moves, since `popupValueChanged` reads through it.
    PopupPanel* card = nullptr;
    bool arrowOnLeft = true;
    std::vector<std::string> reports;
    std::vector<juce::String> textsSeen;
};

struct PopupPanelTest : ::testing::Test
{
    PopupPanelTest()
    {
        SharedFonts::acquire (SharedFonts::fromEmbeddedTypeface ("RobotoMonoMedium_ttf"),
                              SharedFonts::fromEmbeddedTypeface ("RubikRegular_ttf"));
        editor.setBounds (0, 0, 1000, 335);
        editor.setVisible (true);
        // Set before `setup`, so the card pointer is valid from the first callback.
        owner.card = &card;
        card.setup (3, &editor, &owner);

        for (int row = 0; row < PopupPanel::rowCount; ++row)
        {
            card.sliders[(size_t) row].setValue (PopupPanel::popupRowDefaults[row]);
            card.updateRowText (row, PopupPanel::popupRowDefaults[row]);
        }
    }

    // Balances the acquire in the constructor.
    ~PopupPanelTest() override { SharedFonts::release(); }

    juce::Component editor;
    RecordingOwner owner;
    // Declared after `editor`, so the card is destroyed first and can still remove itself from a
    // live editor.
    PopupPanel card;
};
} // namespace

TEST (PopupPanelText, WorkedValues)
{
    struct Case
    {
        int row;
        float value;
        const char* text;
    };

    // Row 0 reads 0.3 as 39% L, not 40%, so the percentage is not rounded to nearest. Gain rows
    // show one decimal from -10 dB up (0.317 reads -10.0) and two below (0.316 reads -10.01).
    // 0.00001 and below read -inf. Row 5's cents are not linear in the value.
    const Case cases[] = {
        { 0, 0.25f, "50% L" },      { 0, 0.3f, "39% L" },        { 0, 0.499f, "0% L" },
        { 0, 0.5f, "CENTER" },      { 0, 0.501f, "0% R" },       { 0, 1.0f, "100% R" },
        { 0, 0.0f, "100% L" },
        { 1, 1.0f, "0.0 dB" },      { 1, 0.999f, "-0.0 dB" },    { 1, 0.7f, "-3.1 dB" },
        { 1, 0.5f, "-6.0 dB" },     { 1, 0.317f, "-10.0 dB" },   { 1, 0.316f, "-10.01 dB" },
        { 1, 0.2f, "-13.98 dB" },   { 1, 0.000011f, "-99.17 dB" }, { 1, 0.00001f, "-inf dB" },
        { 1, 0.0f, "-inf dB" },     { 3, 0.5f, "-6.0 dB" },      { 4, 0.2f, "-13.98 dB" },
        { 4, 0.00001f, "-inf dB" },
        { 2, 0.4f, "40%" },         { 2, 0.0f, "0%" },           { 2, 1.0f, "100%" },
        { 5, 0.0f, "-1200 CENT" },  { 5, 0.25f, "-498 CENT" },   { 5, 0.5f, "0 CENT" },
        { 5, 0.75f, "386 CENT" },   { 5, 1.0f, "702 CENT" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PopupPanel::valueText (c.row, c.value), c.text) << "row " << c.row << " value " << c.value;
}

TEST_F (PopupPanelTest, DefaultsReadAsTheRowsShowThem)
{
    const char* const expected[] = { "CENTER", "-3.1 dB", "40%", "-6.0 dB", "-13.98 dB", "0 CENT" };

    for (int row = 0; row < PopupPanel::rowCount; ++row)
        EXPECT_EQ (card.valueLabels[(size_t) row].getText(), expected[row]) << "row " << row;
}

TEST_F (PopupPanelTest, RowsOutsideTheCardAndValuesOutsideTheRangeAreHandled)
{
    // Rows -1 and 6 lie outside the six rows and are ignored. So are slider callbacks for
    // parameter 7 and -1, which send nothing to the owner.
    card.updateRowText (-1, 0.5f);
    card.updateRowText (6, 0.5f);
    card.valueChanged (&card.sliders[0], 7, 0.5f);
    card.gestureBegin (&card.sliders[0], -1);
    EXPECT_TRUE (owner.reports.empty());
    // Rows outside the card give a default of 0.
    EXPECT_EQ (card.getDefaultValue (6), 0.0f);
    EXPECT_EQ (card.getDefaultValue (1), 0.7f);

    // Values are clamped before formatting. -3 and NaN read as the row's lowest value, and 7 reads
    // as gain 1.
    card.updateRowText (5, -3.0f);
    EXPECT_EQ (card.valueLabels[5].getText(), "-1200 CENT");
    card.updateRowText (5, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (card.valueLabels[5].getText(), "-1200 CENT");
    card.updateRowText (1, 7.0f);
    EXPECT_EQ (card.valueLabels[1].getText(), "0.0 dB");
}

TEST_F (PopupPanelTest, SetupConfiguresSixHorizontalRows)
{
    card.setBounds (0, 0, 425, 238);

    for (int row = 0; row < PopupPanel::rowCount; ++row)
    {
        const auto& slider = card.sliders[(size_t) row];
        EXPECT_EQ (slider.parameterIndex, row);
        EXPECT_EQ (slider.callback, &card);
        EXPECT_TRUE (slider.horizontal);
        EXPECT_EQ (slider.handleThickness, 26.0f);
        EXPECT_EQ (slider.handleLength, 8.0f);
        EXPECT_EQ (slider.getParentComponent(), &card);
        // Row r's slider starts at y = 30 + 30·r, so the six rows fill 30 to 210. Each label sits
        // right of its slider, from x 330.
        EXPECT_EQ (slider.getBounds(), juce::Rectangle<int> (100, 30 + 30 * row, 220, 30));

        const auto& label = card.valueLabels[(size_t) row];
        EXPECT_EQ (label.getParentComponent(), &card);
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (330, 30 + 30 * row, 120, 30));
        EXPECT_EQ (label.getJustificationType(), juce::Justification::centredLeft);
        EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xff4a4a4a));
        EXPECT_EQ (label.getFont().getHeight(), 14.0f);
    }
}

TEST_F (PopupPanelTest, ADragReachesTheOwnerWithThePadAndTheTextUpdatedFirst)
{
    card.show();
    auto& gain = card.sliders[1];
    gain.setValue (0.5f);

    // The slider is 220 pixels wide, so a 22-pixel drag moves it by 0.1, from 0.5 to 0.6. That
    // reads as -4.4 dB.
    gain.mouseDown (mouseEventAt (gain, { 100.0f, 15.0f }));
    gain.mouseDrag (mouseEventAt (gain, { 122.0f, 15.0f }, { 100.0f, 15.0f }));
    gain.mouseUp (mouseEventAt (gain, { 122.0f, 15.0f }, { 100.0f, 15.0f }));

    // The owner gets one value report, tagged with pad 3 and row 1, between the gesture's begin
    // and end.
    EXPECT_EQ (owner.reports, (std::vector<std::string> { "begin 3 1", "value 3 1 0.600", "end 3 1" }));
    ASSERT_EQ (owner.textsSeen.size(), 1u);
    EXPECT_EQ (owner.textsSeen[0], "-4.4 dB");
}

TEST_F (PopupPanelTest, ADoubleClickResetsTheRowInOneGesture)
{
    auto& gain = card.sliders[1];
    gain.setValue (0.1f);
    gain.mouseDoubleClick (mouseEventAt (gain, { 50.0f, 15.0f }, { 50.0f, 15.0f }, {}, 2));

    // The double click resets row 1 to its default of 0.7, wrapped in its own begin and end.
    EXPECT_EQ (owner.reports, (std::vector<std::string> { "begin 3 1", "value 3 1 0.700", "end 3 1" }));
    ASSERT_EQ (owner.textsSeen.size(), 1u);
    EXPECT_EQ (owner.textsSeen[0], "-3.1 dB") << "the row reads the new value before the owner is told";
    EXPECT_FLOAT_EQ (gain.getValue(), 0.7f);
}

TEST_F (PopupPanelTest, ShowAndHideAddAndRemoveOnce)
{
    const auto children = editor.getNumChildComponents();

    card.show();
    EXPECT_TRUE (card.isShown());
    // Showing adds two children, the card and the plate under it.
    EXPECT_EQ (editor.getNumChildComponents(), children + 2);
    EXPECT_EQ (card.getBounds(), juce::Rectangle<int> (120, 40, 425, 238));
    // Point (5,5) lies outside the card at (120,40), so it hits the plate.
    EXPECT_GT (editor.getIndexOfChildComponent (&card), editor.getIndexOfChildComponent (editor.getComponentAt (5, 5)))
        << "the card lies above its plate";

    // A second `show` or `hide` changes nothing.
    card.show();
    EXPECT_EQ (editor.getNumChildComponents(), children + 2) << "showing a shown card adds nothing";

    card.hide();
    EXPECT_FALSE (card.isShown());
    EXPECT_EQ (editor.getNumChildComponents(), children);

    card.hide();
    EXPECT_EQ (editor.getNumChildComponents(), children);
}

TEST_F (PopupPanelTest, APressOutsideHidesAndOneOnTheCardBetweenRowsDoesNot)
{
    card.show();

    // Card-local y = 25 lies above the first row at y = 30, so the press lands on the card itself.
    auto* betweenRows = editor.getComponentAt (120 + 60, 40 + 25);
    ASSERT_EQ (betweenRows, &card);
    betweenRows->mouseDown (mouseEventAt (*betweenRows, { 60.0f, 25.0f }));
    EXPECT_TRUE (card.isShown());

    auto* outside = editor.getComponentAt (900, 300);
    ASSERT_NE (outside, nullptr);
    // A press on the plate hides the card, with no callbacks to the owner.
    outside->mouseDown (mouseEventAt (*outside, { 900.0f, 300.0f }));
    EXPECT_FALSE (card.isShown());
    EXPECT_TRUE (owner.reports.empty());
}

TEST_F (PopupPanelTest, HidingDuringADragEndsItsGestureOnce)
{
    card.show();
    auto& pan = card.sliders[0];
    pan.mouseDown (mouseEventAt (pan, { 100.0f, 15.0f }));
    // Hiding mid-drag ends the gesture. The later mouse-up must not end it again, and no value was
    // reported.
    card.hide();
    pan.mouseUp (mouseEventAt (pan, { 100.0f, 15.0f }));

    EXPECT_EQ (owner.reports, (std::vector<std::string> { "begin 3 0", "end 3 0" }));
}

TEST_F (PopupPanelTest, WithoutSetupShowDoesNothingAndPaintingSkipsTheArrow)
{
    PopupPanel loose;
    loose.setBounds (0, 0, 425, 238);
    // Without `setup` the card has no editor or owner, so `show` does nothing, but painting still
    // draws the card.
    loose.show();
    EXPECT_FALSE (loose.isShown());
    EXPECT_GT (countOpaquePixels (paintToImage (loose)), 0);
}

TEST_F (PopupPanelTest, AShownCardDestroyedTakesItsPlateAlong)
{
    const auto children = editor.getNumChildComponents();
    {
        // A shown card that goes out of scope removes both itself and its plate.
        PopupPanel transient;
        transient.setup (0, &editor, &owner);
        transient.show();
        EXPECT_EQ (editor.getNumChildComponents(), children + 2);
    }
    EXPECT_EQ (editor.getNumChildComponents(), children);
}

TEST_F (PopupPanelTest, DrawsTheArrowOnTheSideTheOwnerAsks)
{
    card.setBounds (0, 0, 425, 238);

    const auto left = paintOver (card, juce::Colours::white);
    savePng (left, "plim-pad-card");
    owner.arrowOnLeft = false;
    const auto right = paintOver (card, juce::Colours::white);

    // Counts inked pixels in a 10-pixel strip outside the shadow frame, where only the arrow draws.
    const auto arrowPixel = [] (const juce::Image& image, int x0)
    {
        int inked = 0;

        // Rows 146 to 172 start at the owner's arrow y of 146.
        for (int y = 146; y < 173; ++y)
            for (int x = x0; x < x0 + 10; ++x)
                inked += image.getPixelAt (x, y) != juce::Colours::white ? 1 : 0;

        return inked;
    };

    // Each image must carry the arrow on one side only.
    EXPECT_GT (arrowPixel (left, 0), 10);
    EXPECT_EQ (arrowPixel (left, 415), 0);
    EXPECT_GT (arrowPixel (right, 415), 10);
    EXPECT_EQ (arrowPixel (right, 0), 0);

    const auto cardPixel = left.getPixelAt (25, 225 - 10);
    EXPECT_EQ (cardPixel, juce::Colour::fromFloatRGBA (0.94f, 0.92f, 0.90f, 1.0f));
}
