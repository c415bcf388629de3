#include "HouseholdIcons.h"

#include "IconShapes.h"

namespace
{
using S = IconShapes;
}

void HouseholdIcons::drawSofa (const IconPen& pen)
{
    pen.shape (S::roundedBox (19.0f, 25.0f, 42.0f, 19.0f, 5.0f), pen.accent());
    pen.detail (S::segment (40.0f, 28.0f, 40.0f, 41.0f));
    pen.shape (S::roundedBox (19.0f, 41.0f, 42.0f, 10.0f, 3.0f), pen.paper());
    pen.shape (S::roundedBox (12.0f, 34.0f, 11.0f, 19.0f, 4.0f), pen.accent());
    pen.shape (S::roundedBox (57.0f, 34.0f, 11.0f, 19.0f, 4.0f), pen.accent());
    pen.line (S::segment (17.0f, 54.0f, 17.0f, 58.0f));
    pen.line (S::segment (63.0f, 54.0f, 63.0f, 58.0f));

    // The slap lands on the back cushion.
    juce::Path impact;
    impact.startNewSubPath (52.0f, 19.0f);
    impact.lineTo (50.0f, 22.0f);
    impact.startNewSubPath (57.0f, 18.0f);
    impact.lineTo (56.0f, 22.0f);
    impact.startNewSubPath (62.0f, 20.0f);
    impact.lineTo (59.0f, 23.0f);
    pen.line (impact);
}

void HouseholdIcons::drawSnusTin (const IconPen& pen)
{
    pen.shape (S::cylinderWall (40.0f, 39.0f, 49.0f, 19.0f, 7.0f), pen.deepAccent());
    pen.shape (S::cylinderWall (40.0f, 32.0f, 39.0f, 22.0f, 8.0f), pen.accent());
    pen.shape (S::ellipse (40.0f, 32.0f, 22.0f, 8.0f), pen.paper());
    pen.detail (S::ellipse (40.0f, 32.0f, 12.0f, 4.0f));
}

void HouseholdIcons::drawPot (const IconPen& pen)
{
    pen.shape (S::roundedBox (10.0f, 38.0f, 12.0f, 5.0f, 2.5f), pen.deepAccent());
    pen.shape (S::roundedBox (58.0f, 38.0f, 12.0f, 5.0f, 2.5f), pen.deepAccent());

    juce::Path body;
    body.addRoundedRectangle (20.0f, 34.0f, 40.0f, 24.0f, 7.0f, 7.0f, false, false, true, true);
    pen.shape (body, pen.accent());

    juce::Path lid;
    lid.startNewSubPath (21.0f, 32.0f);
    lid.quadraticTo (40.0f, 18.0f, 59.0f, 32.0f);
    lid.closeSubPath();
    pen.shape (lid, pen.paper());
    pen.shape (S::roundedBox (16.0f, 31.0f, 48.0f, 5.0f, 2.5f), pen.paper());
    pen.shape (S::roundedBox (36.0f, 20.0f, 8.0f, 5.0f, 2.0f), pen.deepAccent());
}

void HouseholdIcons::drawSilverware (const IconPen& pen)
{
    // Fork.
    juce::Path tines;
    tines.startNewSubPath (22.5f, 18.0f);
    tines.lineTo (22.5f, 27.0f);
    tines.quadraticTo (22.5f, 32.0f, 27.0f, 32.5f);
    tines.quadraticTo (31.5f, 32.0f, 31.5f, 27.0f);
    tines.lineTo (31.5f, 18.0f);
    tines.startNewSubPath (27.0f, 18.0f);
    tines.lineTo (27.0f, 38.0f);
    pen.line (tines);
    pen.shape (S::roundedBox (24.5f, 38.0f, 5.0f, 24.0f, 2.5f), pen.accent());

    // Knife.
    juce::Path blade;
    blade.startNewSubPath (38.0f, 41.0f);
    blade.lineTo (38.0f, 19.0f);
    blade.quadraticTo (44.5f, 22.0f, 43.5f, 41.0f);
    blade.closeSubPath();
    pen.shape (blade, pen.paper());
    pen.shape (S::roundedBox (37.5f, 40.0f, 6.0f, 22.0f, 2.5f), pen.accent());

    // Spoon.
    pen.line (S::segment (54.0f, 35.0f, 54.0f, 40.0f));
    pen.shape (S::ellipse (54.0f, 27.0f, 6.0f, 8.5f), pen.paper());
    pen.shape (S::roundedBox (51.5f, 40.0f, 5.0f, 22.0f, 2.5f), pen.accent());
}

void HouseholdIcons::drawCarKeys (const IconPen& pen)
{
    const juce::Point<float> ring (38.0f, 23.0f);
    pen.line (S::ellipse (ring.x, ring.y, 6.0f, 6.0f));

    // The remote hangs to the left of the ring, the key to the right.
    const auto remoteTilt = juce::AffineTransform::rotation (0.3f, ring.x, ring.y);
    auto link = S::segment (ring.x - 3.0f, ring.y + 5.0f, ring.x - 3.0f, ring.y + 9.0f);
    link.applyTransform (remoteTilt);
    pen.line (link);
    auto remote = S::roundedBox (ring.x - 12.0f, ring.y + 8.0f, 18.0f, 28.0f, 7.0f);
    remote.applyTransform (remoteTilt);
    pen.shape (remote, pen.deepAccent());
    auto buttons = S::ellipse (ring.x - 3.0f, ring.y + 17.0f, 2.5f, 2.5f);
    buttons.addPath (S::ellipse (ring.x - 3.0f, ring.y + 26.0f, 2.5f, 2.5f));
    buttons.applyTransform (remoteTilt);
    pen.shape (buttons, pen.paper());

    const auto keyTilt = juce::AffineTransform::rotation (-0.45f, ring.x, ring.y);
    auto head = S::roundedBox (ring.x - 7.0f, ring.y + 5.0f, 14.0f, 13.0f, 5.0f);
    head.applyTransform (keyTilt);
    auto blade = S::polygon ({ { ring.x - 2.5f, ring.y + 18.0f }, { ring.x - 2.5f, ring.y + 35.0f },
                            { ring.x, ring.y + 38.0f }, { ring.x + 2.5f, ring.y + 35.0f },
                            { ring.x + 2.5f, ring.y + 32.0f }, { ring.x + 5.0f, ring.y + 30.0f },
                            { ring.x + 2.5f, ring.y + 28.0f }, { ring.x + 2.5f, ring.y + 26.0f },
                            { ring.x + 5.0f, ring.y + 24.0f }, { ring.x + 2.5f, ring.y + 22.0f },
                            { ring.x + 2.5f, ring.y + 18.0f } });
    blade.applyTransform (keyTilt);
    pen.shape (blade, pen.paper());
    pen.shape (head, pen.accent());
    auto hole = S::ellipse (ring.x, ring.y + 11.5f, 2.0f, 2.0f);
    hole.applyTransform (keyTilt);
    pen.detail (hole);
}

void HouseholdIcons::drawBigBox (const IconPen& pen)
{
    const auto lidColour = pen.accent().interpolatedWith (pen.paper(), 0.45f);
    pen.shape (S::polygon ({ { 14.0f, 33.0f }, { 46.0f, 33.0f }, { 46.0f, 61.0f }, { 14.0f, 61.0f } }), pen.accent());
    pen.shape (S::polygon ({ { 46.0f, 33.0f }, { 66.0f, 24.0f }, { 66.0f, 52.0f }, { 46.0f, 61.0f } }), pen.deepAccent());
    pen.shape (S::polygon ({ { 14.0f, 33.0f }, { 34.0f, 24.0f }, { 66.0f, 24.0f }, { 46.0f, 33.0f } }), lidColour);

    // Packing tape over the lid's seam and down the front.
    pen.shape (S::polygon ({ { 27.5f, 33.0f }, { 47.5f, 24.0f }, { 52.5f, 24.0f }, { 32.5f, 33.0f }, { 32.5f, 41.0f },
                          { 27.5f, 41.0f } }),
               pen.paper());
}
