/*
 * Tests a drop-down picker made of a face button that shows the selected item's name, a list of
 * rows that opens on a plate covering the editor, and a delegate that receives choices. The
 * fixture builds a 1000 x 335 editor, places the face inside it and configures the list with five
 * room names, "chamber" selected. Its owner records each (list id, row) choice and closes the
 * list, as the editor does. Tests send mouse events straight to the face, the list and the plate,
 * then check whether the list is open, where the plate is parented, which row was chosen, the row
 * geometry of rowAt and painted pixels.
 */
#include "editor/QVList.h"

#include "BackgroundPlateTestSupport.h"
#include "Contrast.h"
#include "editor/SharedFonts.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
// Five names; the fixture starts with index 1 selected, which several tests rely on.
const char* const roomItems[] = { "studio", "chamber", "hall", "church", "plate" };
// Six names, used to check the closer row spacing of a six-row list.
const char* const presetItems[] = { "normal", "bright", "dark", "wide", "short", "long" };

// The owner as the editor is: it places the list and closes it after every choice.
struct RecordingOwner : QVList::Delegate
{
    // Closing from inside the choice callback is what the tests expect to see afterwards; with
    // list left null the list would stay open.
    void listItemSelected (int id, int index) override
    {
        choices.emplace_back (id, index);

        if (list != nullptr)
            list->close();
    }

    // Every list id gets the same bounds, so the opened list always lands at x 805 to 950, y 30 to
    // 175 of the editor.
    juce::Rectangle<float> getListBounds (int) override { return bounds; }

    QVList* list = nullptr;
    juce::Rectangle<float> bounds { 805.0f, 30.0f, 145.0f, 145.0f };
    std::vector<std::pair<int, int>> choices;
};

struct QVListTest : ::testing::Test
{
    QVListTest()
    {
        // Fonts are acquired per test and released in the destructor, so each acquire has one
        // matching release.
        fonts = SharedFonts::acquire (SharedFonts::fromEmbeddedTypeface ("RobotoMonoMedium_ttf"),
                                      SharedFonts::fromEmbeddedTypeface ("RubikRegular_ttf"));
        editor.setBounds (0, 0, 1000, 335);
        editor.setVisible (true);
        configure (roomItems, 5, 1);
    }

    ~QVListTest() override { SharedFonts::release(); }

    // items must hold at least count entries and selected must lie inside them, because
    // items[selected] is read without a check. Later tests call this again to switch to the six
    // presets.
    void configure (const char* const* items, int count, int selected)
    {
        list.overlayParent = &editor;
        list.listId = 0;
        list.delegate = &owner;
        list.items = items;
        list.itemCount = count;
        list.selectedIndex = selected;
        // The face text is set directly here rather than through setSelectedIndex, so the delegate
        // is never told about the initial choice.
        list.face.setText (items[selected]);
        list.face.setVisible (true);
        editor.addChildComponent (list.face);
        // The face spans x 700 to 830 and y 59 to 97; the edge cases in
        // FaceOpensOnAReleaseInsideOrOnItsEdges use its 130 x 38 size.
        list.face.setBounds (700, 59, 130, 38);
        owner.list = &list;
    }

    // (60, 20) lies well inside the 130 x 38 face.
    void openList() { click (list.face, { 60.0f, 20.0f }); }

    // The middle of a five-row list's row, whose rows lie 22.2 pixels apart from y = 17.
    static juce::Point<float> rowCentre (int row) { return { 60.0f, 17.0f + 22.2f * (float) row + 11.0f }; }

    SharedFonts* fonts = nullptr;
    juce::Component editor;
    RecordingOwner owner;
    // Declared last, so it is destroyed before owner and editor and can still detach its plate
    // from a live editor.
    QVList list;
};
} // namespace

TEST_F (QVListTest, AFreshFaceReadsUnknownAndTheListStartsClosed)
{
    QVList fresh;
    EXPECT_EQ (fresh.face.getText(), "unknown");
    EXPECT_TRUE (fresh.face.arrowImage.isValid());
    EXPECT_FALSE (fresh.isOpen());
    EXPECT_EQ (fresh.getPressedIndex(), -1);
    // Even while closed the list is a child of its plate, so opening only has to move the plate.
    EXPECT_EQ (fresh.getParentComponent(), &fresh.plate) << "the list always rides on its plate";
}

TEST_F (QVListTest, OpenChooseCloseCycle)
{
    openList();
    ASSERT_TRUE (list.isOpen());
    // Opening parents the plate to overlayParent as its last child, which puts it above the face
    // and every other child.
    EXPECT_EQ (list.plate.getParentComponent(), &editor);
    EXPECT_EQ (editor.getIndexOfChildComponent (&list.plate), editor.getNumChildComponents() - 1) << "topmost";
    EXPECT_EQ (list.plate.getBounds(), editor.getLocalBounds());
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (805, 30, 145, 145));
    // (760, 70) is inside the face but left of the list at x 805, so only the plate can be found
    // there.
    EXPECT_EQ (editor.getComponentAt (760, 70), &list.plate) << "the face is covered while the list is open";

    // rowCentre(3) gives y = 17 + 66.6 + 11 = 94.6, inside row 3's band of 83.6 to 105.8.
    click (list, rowCentre (3));
    EXPECT_EQ (owner.choices, (std::vector<std::pair<int, int>> { { 0, 3 } }));
    EXPECT_EQ (list.selectedIndex, 3);
    // The face text follows the choice: roomItems[3] is "church".
    EXPECT_EQ (list.face.getText(), "church");
    EXPECT_FALSE (list.isOpen()) << "the owner closed it";
    EXPECT_EQ (list.plate.getParentComponent(), nullptr);
    EXPECT_EQ (list.getPressedIndex(), -1);
}

TEST_F (QVListTest, APressOnThePlateClosesWithoutChoosing)
{
    openList();
    // (5, 5) is on the plate but far from the list, so the press closes without a choice and
    // selectedIndex stays 1.
    list.plate.mouseDown (mouseEventAt (list.plate, { 5.0f, 5.0f }));

    EXPECT_FALSE (list.isOpen());
    EXPECT_TRUE (owner.choices.empty());
    EXPECT_EQ (list.selectedIndex, 1);
}

TEST_F (QVListTest, ClicksThatChooseNothingLeaveTheListOpen)
{
    openList();

    // Row 1 is already selected, so clicking it reports nothing and leaves the list open.
    click (list, rowCentre (1));
    EXPECT_TRUE (owner.choices.empty()) << "the row already selected";

    list.mouseDown (mouseEventAt (list, rowCentre (0)));
    EXPECT_EQ (list.getPressedIndex(), 0);
    // Released over row 2 after pressing row 0: a choice needs press and release on the same row,
    // and the release clears the pressed row.
    list.mouseUp (mouseEventAt (list, rowCentre (2), rowCentre (0)));
    EXPECT_TRUE (owner.choices.empty()) << "pressed on one row, released on another";
    EXPECT_EQ (list.getPressedIndex(), -1);

    // With five rows spread over y 17 to 128, y = 140 is below every row.
    click (list, { 60.0f, 140.0f });
    EXPECT_TRUE (owner.choices.empty()) << "below the rows";
    EXPECT_TRUE (list.isOpen());
}

TEST_F (QVListTest, ReleasingBesideTheListAtTheRowsHeightChoosesIt)
{
    openList();
    list.mouseDown (mouseEventAt (list, rowCentre (4)));
    // x = -50 is outside the list, yet the release still chooses row 4, so only the height decides
    // the row.
    list.mouseUp (mouseEventAt (list, { -50.0f, rowCentre (4).y }, rowCentre (4)));

    EXPECT_EQ (owner.choices, (std::vector<std::pair<int, int>> { { 0, 4 } }));
}

TEST_F (QVListTest, RowsUnderAPosition)
{
    struct Case
    {
        int items, y, row;
    };

    // The rows fill y 17 to 128 of the 145-pixel list, 111 pixels split evenly: 22.2 per row for
    // five items, so y 40 starts row 1; 18.5 for six, so y 36 starts row 1. A band just above row
    // 0 still maps to row 0 (y -5 for five rows), while y 128 and beyond, or further above, give
    // -1.
    const Case cases[] = {
        { 5, 16, 0 },  { 5, 17, 0 },  { 5, 39, 0 },    { 5, 40, 1 },  { 5, 127, 4 },
        { 5, 128, -1 }, { 5, -5, 0 }, { 5, -6, -1 },   { 6, 35, 0 },  { 6, 36, 1 },
        { 6, 127, 5 }, { 6, 128, -1 }, { 6, 5000, -1 }, { 6, -5000, -1 },
    };

    // rowAt depends on the list's height, so the bounds are fixed before the cases run.
    list.setBounds (805, 30, 145, 145);

    for (const auto& c : cases)
    {
        list.itemCount = c.items;
        EXPECT_EQ (list.rowAt (c.y), c.row) << c.items << " items, y " << c.y;
    }
}

TEST_F (QVListTest, NoRowsInAnEmptyOrTooShortList)
{
    struct Case
    {
        int items, height;
    };

    // Counts of 0 and -1, and heights of 34 and 10, leave no room for rows.
    for (const auto& c : { Case { 0, 145 }, Case { -1, 145 }, Case { 5, 34 }, Case { 5, 10 } })
    {
        list.itemCount = c.items;
        list.setBounds (0, 0, 145, c.height);

        for (int y = -20; y < 160; y += 3)
            EXPECT_EQ (list.rowAt (y), -1) << c.items << " items, height " << c.height << ", y " << y;

        // In a normal list (60, 20) would land on row 0; here it must choose nothing.
        click (list, { 60.0f, 20.0f });
        EXPECT_TRUE (owner.choices.empty());
        // The card behind the rows is painted even when no row can exist.
        EXPECT_GT (countOpaquePixels (paintToImage (list)), 0) << "the card is still drawn";
    }
}

TEST_F (QVListTest, SetSelectedIndexShowsWithoutTellingTheOwner)
{
    list.setSelectedIndex (4);
    EXPECT_EQ (list.selectedIndex, 4);
    EXPECT_EQ (list.face.getText(), "plate");

    for (int outside : { -1, 5, 1000 })
    {
        // Indices outside 0..4 are ignored, so both selectedIndex and the face text keep the last
        // valid choice.
        list.setSelectedIndex (outside);
        EXPECT_EQ (list.selectedIndex, 4) << outside;
        EXPECT_EQ (list.face.getText(), "plate") << outside;
    }

    EXPECT_TRUE (owner.choices.empty());
    // itemName answers an empty string for any index outside the items instead of reading past
    // them.
    EXPECT_EQ (list.itemName (5), "");
    EXPECT_EQ (list.itemName (-1), "");
}

TEST_F (QVListTest, CloseOnAClosedListAndOpeningWithoutAnOwnerDoNothing)
{
    const auto children = editor.getNumChildComponents();
    list.close();
    EXPECT_EQ (editor.getNumChildComponents(), children);

    QVList unconfigured;
    // This list has neither an overlay parent nor a delegate, so the face's click must not open
    // it.
    unconfigured.revealButtonClicked (&unconfigured.face);
    EXPECT_FALSE (unconfigured.isOpen());
}

TEST_F (QVListTest, AListDestroyedWhileOpenTakesItsPlateAlong)
{
    const auto children = editor.getNumChildComponents();
    {
        QVList transient;
        transient.overlayParent = &editor;
        transient.delegate = &owner;
        transient.items = roomItems;
        transient.itemCount = 5;
        // Opening adds the plate to the editor as one extra child.
        transient.revealButtonClicked (&transient.face);
        ASSERT_TRUE (transient.isOpen());
        EXPECT_EQ (editor.getNumChildComponents(), children + 1);
    }
    // Leaving the scope destroys the open list, and the extra child goes with it.
    EXPECT_EQ (editor.getNumChildComponents(), children);
}

TEST_F (QVListTest, FaceOpensOnAReleaseInsideOrOnItsEdges)
{
    struct Case
    {
        float x, y;
        bool opens;
    };

    // Releases exactly on the face's corners (0, 0) and (130, 38) still count as inside; one pixel
    // past either edge does not.
    const Case cases[] = {
        { 60.0f, 20.0f, true },  { 0.0f, 0.0f, true },   { 130.0f, 38.0f, true },
        { 60.0f, 39.0f, false }, { -1.0f, 20.0f, false }, { 131.0f, 20.0f, false },
    };

    for (const auto& c : cases)
    {
        list.face.mouseDown (mouseEventAt (list.face, { 60.0f, 20.0f }));
        EXPECT_TRUE (list.face.isPressed());
        list.face.mouseUp (mouseEventAt (list.face, { c.x, c.y }, { 60.0f, 20.0f }));

        EXPECT_FALSE (list.face.isPressed());
        EXPECT_EQ (list.isOpen(), c.opens) << c.x << ", " << c.y;
        // Closing after each case makes every case start from a closed list.
        list.close();
    }
}

TEST_F (QVListTest, DrawsTheSelectedAndPressedRowsHighlighted)
{
    configure (presetItems, 6, 2);
    // The id is set after configure, so the final choice must be reported with id 1.
    list.listId = 1;
    openList();
    // Six rows are 18.5 pixels apart from y 17, so y 100 falls in row 4 (91 to 109.5).
    list.mouseDown (mouseEventAt (list, { 60.0f, 100.0f })); // row 4, rows at 17, 35, 54, 72, 91, 109

    const auto image = paintOver (list, juce::Colours::white);
    savePng (image, "plim-picker-list");
    const auto card = image.getPixelAt (125, 66); // row 3: neither selected nor pressed
    // y 60 lies in row 2 (54 to 72.5), the selected row set by configure.
    const auto selected = image.getPixelAt (120, 60);
    // y 96 lies in row 4, the row being pressed.
    const auto pressed = image.getPixelAt (120, 96);

    EXPECT_GT (selected.getBrightness(), card.getBrightness());
    EXPECT_GT (pressed.getBrightness(), card.getBrightness());
    // Enough to find the chosen row at a glance, not merely a trace lighter.
    EXPECT_GT (contrastRatio (selected, card), 1.3f) << selected.toString() << " " << card.toString();
    // The shadow sits outside the list, between the plate's edge and the card; at (1, 1) it has
    // faded to nothing.
    EXPECT_EQ (image.getPixelAt (1, 1), juce::Colours::white) << "the shadow fades out at the outer edge";
    EXPECT_LT (image.getPixelAt (5, 70).getBrightness(), 0.99f) << "shadow on the left";

    list.mouseUp (mouseEventAt (list, { 60.0f, 100.0f }));
    // Releasing on the pressed row chooses it and reports list id 1 with row 4.
    EXPECT_EQ (owner.choices, (std::vector<std::pair<int, int>> { { 1, 4 } }));
}

TEST_F (QVListTest, FaceDrawsItsNameAndAnArrowDarkerWhilePressed)
{
    const auto released = paintOver (list.face, juce::Colours::white);
    list.face.mouseDown (mouseEventAt (list.face, { 60.0f, 20.0f }));
    const auto pressed = paintOver (list.face, juce::Colours::white);
    // Saved at four times the face's 130 x 38 size.
    savePng (pressed.rescaled (520, 152), "plim-picker-face");

    // (114, 16) falls on the arrow at the right end of the face.
    const auto arrowReleased = released.getPixelAt (114, 16);
    const auto arrowPressed = pressed.getPixelAt (114, 16);
    EXPECT_LT (arrowReleased.getBrightness(), 1.0f);
    EXPECT_LT (arrowPressed.getBrightness(), arrowReleased.getBrightness());

    int inked = 0;

    // The band x 30 to 100, y 10 to 30 is where the name is written; more than 40 dark pixels
    // there show text was drawn.
    for (int y = 10; y < 30; ++y)
        for (int x = 30; x < 100; ++x)
            inked += released.getPixelAt (x, y).getBrightness() < 0.6f ? 1 : 0;

    EXPECT_GT (inked, 40) << "the item's name is written across the face";
}
