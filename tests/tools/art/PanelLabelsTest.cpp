/*
 * Checks where the panel's printed labels sit against EditorLayout, and checks the look of the
 * embedded background picture. The fixture builds a DesignLanguage from the font file and a
 * PanelLabels from it, and SetUp stops each test before its body runs when that design is not
 * valid. The first test keeps every label's area on the background and off every widget and every
 * other label. The second ties each name to its own controls by distance. The third samples the
 * background picture on both sides of each surface's box.
 */
#include "editor/EditorLayout.h"
#include "resources/EmbeddedResources.h"
#include "tools/art/PanelLabels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace
{
using Layout = EditorLayout;

// The gap between two rectangles; 0 when they touch or overlap.
float distanceBetween (juce::Rectangle<float> a, juce::Rectangle<float> b)
{
    // Per axis the gap is the larger of the two one-sided gaps, floored at 0 when the spans
    // overlap: a spanning x 10..20 and b spanning 25..30 gives max (0, 10 - 30, 25 - 20) = 5.
    const auto dx = juce::jmax (0.0f, a.getX() - b.getRight(), b.getX() - a.getRight());
    const auto dy = juce::jmax (0.0f, a.getY() - b.getBottom(), b.getY() - a.getBottom());
    // The two axis gaps combine as a diagonal, so boxes that are apart in both axes are measured
    // corner to corner.
    return std::hypot (dx, dy);
}

// Every layout widget box as a float rectangle, in allWidgets order, so label areas can be tested
// against them.
std::vector<juce::Rectangle<float>> widgetAreas()
{
    std::vector<juce::Rectangle<float>> areas;
    for (const auto& box : Layout::allWidgets())
        areas.push_back (box.toFloat());
    return areas;
}

class PanelLabelsTest : public ::testing::Test
{
protected:
    // An assertion failing in SetUp ends the test before its body runs, so no test reads labels
    // from a design that did not load.
    void SetUp() override { ASSERT_TRUE (design.isValid()); }

    const DesignLanguage design { juce::File (PLIM_FONT_FILE) };
    const PanelLabels labels { design };
};
} // namespace

TEST_F (PanelLabelsTest, EveryLabelLiesOnTheBackgroundClearOfEveryWidgetAndEveryOtherLabel)
{
    const juce::Rectangle<float> background ((float) Layout::width, (float) Layout::height);
    const auto& all = labels.all();

    for (size_t i = 0; i < all.size(); ++i)
    {
        const auto area = all[i].area();
        SCOPED_TRACE (all[i].text.toStdString());
        EXPECT_FALSE (all[i].ink.isEmpty());
        // The background rectangle starts at the origin and spans the layout's full width and
        // height.
        EXPECT_TRUE (background.contains (area)) << area.toString();

        for (const auto& widget : widgetAreas())
            EXPECT_FALSE (area.intersects (widget)) << area.toString() << " covers " << widget.toString();

        // Starting j after i tests each pair of labels once and never tests a label against
        // itself.
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE (area.intersects (all[j].area())) << "meets " << all[j].text;
    }
}

TEST_F (PanelLabelsTest, EachNameStandsNearerTheControlsItNamesThanAnyOther)
{
    // A name belongs to the control whose box is nearest to its ink.
    const std::map<juce::String, std::vector<Layout::Box>> owners = {
        { "TREBLE", { Layout::trebleKnob } },
        { "MID", { Layout::midKnob } },
        { "BASS", { Layout::bassKnob } },
        { "DECAY", { Layout::spaceDecayKnob } },
        { "LEVEL", { Layout::spaceLevelKnob } },
        { "MASTER TONE", { Layout::trebleKnob } },
        { "ROOM", { Layout::roomPicker } },
        { "REVERB", { Layout::presetPicker } },
        { "MASTER", { Layout::compressionFader, Layout::volumeFader, Layout::meterLeft, Layout::meterRight } },
        { "COMPRESSION", { Layout::compressionFader } },
        { "VOLUME", { Layout::volumeFader } },
        { "L", { Layout::meterLeft } },
        { "R", { Layout::meterRight } },
    };

    // Together with the per-label lookup below, this count means the labels must carry exactly the
    // thirteen names listed.
    ASSERT_EQ (labels.all().size(), owners.size());

    for (const auto& label : labels.all())
    {
        SCOPED_TRACE (label.text.toStdString());
        // A label whose text is not in the table stops the test here, before owners.at could
        // throw.
        ASSERT_EQ (owners.count (label.text), 1u);
        const auto ink = label.ink.getBounds();

        // nearestOwner ends as the distance to the closest of the label's own boxes; MASTER has
        // four, so it only needs to be nearer one of them than any other widget.
        auto nearestOwner = std::numeric_limits<float>::max();
        for (const auto& box : owners.at (label.text))
            nearestOwner = juce::jmin (nearestOwner, distanceBetween (ink, box.toFloat()));

        for (const auto& box : Layout::allWidgets())
        {
            const auto& own = owners.at (label.text);
            // Boxes are matched on all four fields, so a widget counts as an owner only with the
            // same position and size.
            const bool isOwner = std::any_of (own.begin(), own.end(), [&] (const Layout::Box& b)
                                              { return b.x == box.x && b.y == box.y && b.w == box.w && b.h == box.h; });
            if (! isOwner)
            {
                // The comparison is strictly less, so a tie fails: a label touching its owner
                // (distance 0) must not touch any other widget.
                EXPECT_LT (nearestOwner, distanceBetween (ink, box.toFloat())) << box.toFloat().toString();
            }
        }
    }
}

TEST (EmbeddedBackground, DrawsEachWidgetsSurfaceExactlyUnderTheWidget)
{
    // The background's surfaces fill the layout's boxes: inside a box its surface colour, just
    // outside it something else.
    const DesignLanguage design { juce::File (PLIM_FONT_FILE) };
    ASSERT_TRUE (design.isValid());

    int size = 0;
    // The lookup fills size with the resource's byte count.
    const auto* data = findEmbeddedResource ("bg_png", size);
    ASSERT_NE (data, nullptr);
    const auto background = juce::ImageFileFormat::loadFrom (data, (size_t) size);
    ASSERT_TRUE (background.isValid());

    // The two lamp columns share one well.
    const Layout::Box bothMeters { Layout::meterLeft.x, Layout::meterLeft.y, Layout::meterLeft.w + Layout::meterRight.w,
                                   Layout::meterLeft.h };

    struct Surface
    {
        Layout::Box box;
        juce::Colour colour;
    };
    std::vector<Surface> surfaces = { { Layout::roomPicker, design.palette.face },
                                      { Layout::presetPicker, design.palette.face },
                                      { Layout::scope, design.palette.screen },
                                      { bothMeters, design.palette.screen } };
    // Each pad cell is a separate tile surface, checked on its own.
    for (int cell = 0; cell < Layout::padCellCount; ++cell)
        surfaces.push_back ({ Layout::padCell (cell), design.palette.tile });

    // Two colours match when every channel differs by at most 2 of 255 levels, so small
    // differences in the stored picture still count as the same colour; alpha is not compared.
    const auto near = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
               && std::abs (a.getBlue() - b.getBlue()) <= 2;
    };

    for (const auto& s : surfaces)
    {
        const auto& b = s.box;
        SCOPED_TRACE (b.toFloat().toString().toStdString());
        // Samples sit 3 pixels in from each side edge at three quarters of the box's height. A box
        // at x 100, y 10, 50 wide and 40 tall gives (103, 40) and (147, 40) inside, and (97, 40)
        // and (153, 40) outside.
        const juce::Point<int> inside[] = { { b.x + 3, b.y + b.h * 3 / 4 }, { b.x + b.w - 3, b.y + b.h * 3 / 4 } };
        const juce::Point<int> outside[] = { { b.x - 3, b.y + b.h * 3 / 4 }, { b.x + b.w + 3, b.y + b.h * 3 / 4 } };

        for (const auto& p : inside)
            EXPECT_TRUE (near (background.getPixelAt (p.x, p.y), s.colour)) << p.toString();
        for (const auto& p : outside)
            EXPECT_FALSE (near (background.getPixelAt (p.x, p.y), s.colour)) << p.toString();
    }
}
