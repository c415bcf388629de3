/*
 * Draws the household pad pictograms at fixed coordinates on an 80 x 80 icon, handing each outline
 * to the IconPen as a filled shape, a line or a detail. Shapes come from IconShapes, plus a local
 * leaf for the pot's sprout, and the order of the calls sets which overlapping part lies on top.
 */
#include "HouseholdIcons.h"

#include "IconShapes.h"

namespace
{
using S = IconShapes;

// A pointed leaf from its stem end to its tip, this wide at the middle.
juce::Path leaf (juce::Point<float> stem, juce::Point<float> tip, float width)
{
    const auto middle = (stem + tip) * 0.5f;
    const auto along = tip - stem;
    // side is the stem-to-tip direction turned a quarter and scaled to length width; stem and tip
    // must differ, or the division is by zero.
    const auto side = juce::Point<float> (-along.y, along.x) * (width / along.getDistanceFromOrigin());
    juce::Path outline;
    outline.startNewSubPath (stem);
    // A quadratic reaches only half way to its control point, so each side bulges width / 2 and
    // the leaf is width across.
    outline.quadraticTo (middle + side, tip);
    outline.quadraticTo (middle - side, stem);
    outline.closeSubPath();
    return outline;
}
} // namespace

void HouseholdIcons::drawSofa (const IconPen& pen)
{
    pen.shape (S::roundedBox (19.0f, 25.0f, 42.0f, 19.0f, 5.0f), pen.accent());
    pen.detail (S::segment (40.0f, 28.0f, 40.0f, 41.0f));
    // The seat spans x 19 to 61; the arms at 12 to 23 and 57 to 68 come after it and overlap its
    // ends.
    pen.shape (S::roundedBox (19.0f, 41.0f, 42.0f, 10.0f, 3.0f), pen.paper());
    pen.shape (S::roundedBox (12.0f, 34.0f, 11.0f, 19.0f, 4.0f), pen.accent());
    pen.shape (S::roundedBox (57.0f, 34.0f, 11.0f, 19.0f, 4.0f), pen.accent());
    pen.line (S::segment (17.0f, 54.0f, 17.0f, 58.0f));
    pen.line (S::segment (63.0f, 54.0f, 63.0f, 58.0f));

    // The slap lands on the back cushion.
    juce::Path impact;
    // Three short strokes above the back cushion's right half, each slanting down to the left.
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
    // A flat round tin, much wider than tall, its lid a step wider than the base so that the
    // seam shows all round; one pouch of its contents lies in front.
    const float centreX = 37.0f, lidTop = 33.0f, seam = 40.0f, base = 49.0f, radius = 24.0f, tilt = 8.0f;
    // The base's wall is 1.5 narrower and 0.5 flatter than the lid's, so the lid's edge overhangs
    // it at the seam.
    pen.shape (S::cylinderWall (centreX, seam, base, radius - 1.5f, tilt - 0.5f), pen.deepAccent());
    pen.shape (S::cylinderWall (centreX, lidTop, seam, radius, tilt), pen.accent());
    // The lid's top is the accent mixed half way to paper, lighter than its wall.
    pen.shape (S::ellipse (centreX, lidTop, radius, tilt), pen.accent().interpolatedWith (pen.paper(), 0.5f));

    // The maker's mark pressed into the lid: a short bar, off centre, unlike a reel's hole.
    pen.detail (S::segment (centreX - 9.0f, lidTop - 1.0f, centreX + 5.0f, lidTop - 1.0f));
    pen.detail (S::segment (centreX - 6.0f, lidTop + 2.5f, centreX + 2.0f, lidTop + 2.5f));

    auto pouch = S::roundedBox (52.0f, 50.0f, 17.0f, 9.0f, 4.0f);
    // Turning by -0.25 radians about (60.5, 54.5), the box's own centre (52 + 17 / 2, 50 + 9 / 2),
    // tilts the pouch in place.
    pouch.applyTransform (juce::AffineTransform::rotation (-0.25f, 60.5f, 54.5f));
    pen.shape (pouch, pen.paper());
}

void HouseholdIcons::drawPot (const IconPen& pen)
{
    // A clay flower pot, tapering down from its rolled rim, with a sprout in the soil.
    const float centreX = 36.0f, rimTop = 33.0f, rimBottom = 41.0f, rimRadius = 20.0f, tilt = 4.0f;
    const float base = 62.0f, wallTop = 16.5f, wallBottom = 12.0f;

    juce::Path body;
    // The wall runs from 16.5 either side of the centre under the rim to 12 either side at y 62.
    body.startNewSubPath (centreX - wallTop, rimBottom);
    body.lineTo (centreX - wallBottom, base);
    // Angles count clockwise from 12 o'clock, so going from 3π/2 (left) back to π/2 (right) passes
    // the bottom: the arc bends from x 24 to 48 through y 62 + 2.4 = 64.4.
    body.addCentredArc (centreX, base, wallBottom, tilt * 0.6f, 0.0f, 3.0f * juce::MathConstants<float>::halfPi,
                        juce::MathConstants<float>::halfPi, false);
    body.lineTo (centreX + wallTop, rimBottom);
    body.closeSubPath();
    pen.shape (body, pen.deepAccent());

    pen.shape (S::cylinderWall (centreX, rimTop, rimBottom, rimRadius, tilt), pen.accent());
    pen.shape (S::ellipse (centreX, rimTop, rimRadius, tilt), pen.accent());
    // A smaller, flatter ellipse half a pixel lower in the deep accent reads as the soil inside
    // the rim: radius 16.5 against 20, tilt 2.5 against 4.
    pen.shape (S::ellipse (centreX, rimTop + 0.5f, rimRadius - 3.5f, tilt - 1.5f), pen.deepAccent());

    const juce::Point<float> sprout (centreX, 26.0f);
    // The stem rises from the rim's centre at y 33 to y 26, where both leaves start.
    pen.line (S::segment (centreX, rimTop, sprout.x, sprout.y));
    pen.shape (leaf (sprout, { centreX - 11.0f, 20.0f }, 7.0f), pen.paper());
    pen.shape (leaf (sprout, { centreX + 11.0f, 18.0f }, 7.0f), pen.paper());

    // The fingertip's tap on the pot's side.
    pen.line (S::burst ({ centreX + 15.0f, 49.0f }, 5.0f, 10.0f,
                        { juce::degreesToRadians (50.0f), juce::degreesToRadians (90.0f), juce::degreesToRadians (130.0f) }));
}

void HouseholdIcons::drawSilverware (const IconPen& pen)
{
    // Fork.
    juce::Path tines;
    // One path gives all three tines: the outer two join in a U bottoming at y 32.5, and the
    // middle one runs on to y 38, where the handle begins.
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
    // The back is straight at x 38, and the edge curves out past the control point (44.5, 22) and
    // back down to (43.5, 41).
    blade.quadraticTo (44.5f, 22.0f, 43.5f, 41.0f);
    blade.closeSubPath();
    pen.shape (blade, pen.paper());
    // The handle starts at y 40, a pixel above the blade's base at 41, so the two meet without a
    // gap.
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
    // The 14 x 13 head starting 5 below the ring is centred 11.5 below it, where the hole goes; it
    // is drawn after the blade so it covers the blade's top end at 18 below.
    auto head = S::roundedBox (ring.x - 7.0f, ring.y + 5.0f, 14.0f, 13.0f, 5.0f);
    head.applyTransform (keyTilt);
    // Both teeth stick out 2.5 pixels on the right, at 30 and 24 below the ring, and the blade
    // ends in a point at 38 below.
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
    // The lid is the accent moved 45% toward paper, lighter than the front's accent and the side's
    // deep accent.
    const auto lidColour = pen.accent().interpolatedWith (pen.paper(), 0.45f);
    // The 32 x 28 front face comes first; the side and the lid each share one of its edges and
    // step back 20 right and 9 up.
    pen.shape (S::polygon ({ { 14.0f, 33.0f }, { 46.0f, 33.0f }, { 46.0f, 61.0f }, { 14.0f, 61.0f } }), pen.accent());
    pen.shape (S::polygon ({ { 46.0f, 33.0f }, { 66.0f, 24.0f }, { 66.0f, 52.0f }, { 46.0f, 61.0f } }), pen.deepAccent());
    // The lid's far edge runs from (34, 24) to (66, 24); the tape after it crosses on the same
    // slant, 5 pixels wide from x 27.5, and runs down the front to y 41.
    pen.shape (S::polygon ({ { 14.0f, 33.0f }, { 34.0f, 24.0f }, { 66.0f, 24.0f }, { 46.0f, 33.0f } }), lidColour);

    // Packing tape over the lid's seam and down the front.
    pen.shape (S::polygon ({ { 27.5f, 33.0f }, { 47.5f, 24.0f }, { 52.5f, 24.0f }, { 32.5f, 33.0f }, { 32.5f, 41.0f },
                          { 27.5f, 41.0f } }),
               pen.paper());
}
