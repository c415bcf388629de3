/*
 * Draws the action icons as vector art through an IconPen. Each draw method builds paths with the
 * IconShapes helpers, aliased S, in one fixed coordinate space and hands them to the pen.
 * pen.shape fills a part with one of the pen's colours (accent, deepAccent, paper), detail lays
 * marks on a shape, and line draws free strokes such as impact bursts and the floor. Calls paint
 * in order, so each method draws the parts that lie behind first and covers them with the parts in
 * front. drawHandClap places drawHand twice through mirrored transforms, and drawStickOnEdge
 * points the drumstick helper at its point of contact.
 */
#include "ActionIcons.h"

#include "IconShapes.h"

#include <cmath>

namespace
{
using S = IconShapes;

// A drumstick from its rounded butt to the bead of its tip, the shaft tapering to the neck,
// as one outline.
juce::Path drumstick (juce::Point<float> butt, juce::Point<float> tip)
{
    // The outline is built along +x with the butt centred on the origin, then turned and moved
    // into place at the end.
    const float length = butt.getDistanceFrom (tip), buttRadius = 2.5f, neck = 1.2f;
    const float beadLength = 3.0f, beadHalfWidth = 2.2f, beadCentre = length - beadLength;
    // Where the shaft's edges meet the bead, measured clockwise from its top.
    const float neckAngle = std::acos (neck / beadHalfWidth);

    juce::Path stick;
    // The path starts at the top of the butt's circle. The first arc joins it with a straight
    // line, which forms the shaft's upper edge, tapering from half-width 2.5 to 1.2.
    stick.startNewSubPath (0.0f, -buttRadius);
    // JUCE measures arc angles clockwise from 12 o'clock, so the point at -neckAngle has y = -2.2
    // * cos (neckAngle) = -1.2, exactly the neck's half-width. The arc runs round the bead's far
    // end, which reaches x = beadCentre + 3 = length, to the matching lower point at y = +1.2.
    stick.addCentredArc (beadCentre, 0.0f, beadLength, beadHalfWidth, 0.0f, -neckAngle,
                         juce::MathConstants<float>::pi + neckAngle);
    // The arc runs from angle pi, the butt's bottom at y = 2.5, clockwise through its left side to
    // 2pi, the start point; the line drawn to reach it is the shaft's lower edge.
    stick.addCentredArc (0.0f, 0.0f, buttRadius, buttRadius, 0.0f, juce::MathConstants<float>::pi,
                         juce::MathConstants<float>::twoPi);
    stick.closeSubPath();
    const auto direction = tip - butt;
    // Rotating by the butt-to-tip angle and then translating to butt lays the local +x axis along
    // the stick, so the bead's end lands on tip.
    return S::transformed (stick, juce::AffineTransform::rotation (std::atan2 (direction.y, direction.x)).translated (butt));
}

float degrees (float value)
{
    // Takes a value in degrees and returns it in radians.
    return juce::degreesToRadians (value);
}
} // namespace

void ActionIcons::drawStickOnEdge (const IconPen& pen)
{
    // A tabletop slab seen from the front and a little from the left, so that its right-hand
    // corner stands free for the stick to strike.
    const float left = 8.0f, front = 16.0f, right = 58.0f, depth = 8.0f, top = 42.0f, thickness = 7.0f;
    const float bottom = top + thickness;
    // The legs are drawn before the slab so its faces cover their upper ends.
    for (const float legX : { front + 3.0f, right - 8.0f })
        pen.shape (S::roundedBox (legX, bottom - 2.0f, 5.0f, 17.0f, 1.5f), pen.deepAccent());
    // The left end face is deepAccent, the front accent and the top paper, giving the three
    // visible faces different shades.
    pen.shape (S::polygon ({ { left, top - depth }, { front, top }, { front, bottom }, { left, bottom - depth } }),
               pen.deepAccent());
    pen.shape (S::polygon ({ { front, top }, { right, top }, { right, bottom }, { front, bottom } }), pen.accent());
    // The top's back-right corner is pulled in by depth, matching the left-hand view, so the
    // front-right corner at (58, 42) stands out.
    pen.shape (S::polygon ({ { left, top - depth }, { right - depth, top - depth }, { right, top }, { front, top } }),
               pen.paper());

    // Half a unit right of and above the slab's front-right top corner at (58, 42), so the bead
    // meets the corner.
    const juce::Point<float> contact (right + 0.5f, top - 0.5f);
    // The stick is drawn after the slab so it lies in front.
    pen.shape (drumstick ({ 72.0f, 19.0f }, contact), pen.deepAccent());
    pen.line (S::burst (contact, 5.0f, 10.0f, { degrees (75.0f), degrees (110.0f), degrees (145.0f) }));
}

void ActionIcons::drawFingerSnap (const IconPen& pen)
{
    // A right hand seen from the thumb's side, just before the snap: the index finger points
    // up and away, the middle finger bends over onto the thumb's tip, the last two fingers
    // curl into the palm.
    pen.shape (S::roundedBox (24.0f, 56.0f, 17.0f, 10.0f, 3.0f), pen.deepAccent());
    pen.shape (S::rod ({ 43.0f, 42.0f }, { 57.0f, 24.0f }, 7.0f), pen.accent());
    pen.shape (S::roundedBox (20.0f, 38.0f, 26.0f, 24.0f, 9.0f), pen.accent());
    pen.shape (S::roundedBox (41.0f, 48.0f, 10.0f, 7.0f, 3.5f), pen.accent());
    pen.shape (S::roundedBox (39.0f, 54.0f, 9.0f, 6.5f, 3.25f), pen.accent());
    pen.shape (S::bentRod ({ 41.0f, 44.0f }, { 49.0f, 27.0f }, { 39.0f, 27.0f }, 7.0f), pen.accent());
    pen.shape (S::bentRod ({ 25.0f, 48.0f }, { 25.0f, 33.0f }, { 36.0f, 29.0f }, 7.5f), pen.accent());

    // The burst sits near where the middle finger rests on the thumb.
    pen.line (S::burst ({ 33.0f, 27.0f }, 6.0f, 10.0f, { degrees (-75.0f), degrees (-35.0f), degrees (5.0f) }));
}

void ActionIcons::drawHand (const IconPen& pen, const juce::AffineTransform& placement, bool thumbOnLeft)
{
    // A palm facing the viewer, 15 wide and 34 tall, its wrist at the origin.
    const float side = thumbOnLeft ? -1.0f : 1.0f;
    // side flips the thumb's x, so one drawing serves a left or a right hand; the thumb is drawn
    // before the palm so the palm covers its root.
    pen.shape (S::transformed (S::rod ({ side * 4.0f, -12.0f }, { side * 12.0f, -21.0f }, 6.0f), placement), pen.accent());
    // Every path goes through placement, so the hand is drawn in its own wrist-at-origin space and
    // then tilted and moved.
    pen.shape (S::transformed (S::roundedBox (-7.5f, -34.0f, 15.0f, 34.0f, 7.0f), placement), pen.accent());

    juce::Path fingers;
    // Two lines at x ±2.5 over the top 9 units of the palm split it into three finger ends.
    for (const float x : { -2.5f, 2.5f })
        fingers.addPath (S::segment (x, -33.0f, x, -24.0f));
    pen.detail (S::transformed (fingers, placement));
}

void ActionIcons::drawHandClap (const IconPen& pen)
{
    const auto tilt = degrees (16.0f);
    // Rotating by 16° moves the palm's top centre (0, -34) to about (9.4, -32.7). The left hand's
    // tip lands near (37.4, 28.3) and the right's, turned the other way, near (42.6, 28.3), so the
    // fingertips nearly meet around x 40 under the burst.
    drawHand (pen, juce::AffineTransform::rotation (tilt).translated (28.0f, 61.0f), true);
    drawHand (pen, juce::AffineTransform::rotation (-tilt).translated (52.0f, 61.0f), false);
    pen.line (S::burst ({ 40.0f, 29.0f }, 6.0f, 11.0f, { degrees (-40.0f), degrees (0.0f), degrees (40.0f) }));
}

void ActionIcons::drawPaperScratch (const IconPen& pen)
{
    // The sheet and everything on it turn -7° about the point (40, 40).
    const auto tilt = juce::AffineTransform::rotation (degrees (-7.0f), 40.0f, 40.0f);
    const float left = 25.0f, top = 19.0f, right = 55.0f, bottom = 61.0f, fold = 9.0f;

    // The outline cuts the top-right corner off by fold, and the triangle below fills that cut in
    // accent as the folded flap.
    pen.shape (S::transformed (S::polygon ({ { left, top }, { right - fold, top }, { right, top + fold },
                                             { right, bottom }, { left, bottom } }),
                               tilt),
               pen.paper());
    pen.shape (S::transformed (S::polygon ({ { right - fold, top }, { right - fold, top + fold }, { right, top + fold } }),
                               tilt),
               pen.accent());

    juce::Path writing;
    // The first line stops fold + 4 short of the right edge so it clears the flap.
    writing.addPath (S::segment (left + 5.0f, top + 7.0f, right - fold - 4.0f, top + 7.0f));
    writing.addPath (S::segment (left + 5.0f, top + 12.0f, right - 6.0f, top + 12.0f));
    pen.detail (S::transformed (writing, tilt));

    juce::Path scratch;
    scratch.startNewSubPath (left + 4.0f, top + 24.0f);
    // The zigzag's corners are absolute points below the writing, and it starts from (29, 43).
    const float zigzag[][2] = { { 30.0f, 33.0f }, { 35.0f, 54.0f }, { 39.0f, 37.0f }, { 43.0f, 56.0f },
                                { 47.0f, 40.0f }, { 51.0f, 55.0f } };
    for (const auto& corner : zigzag)
        scratch.lineTo (corner[0], corner[1]);
    pen.line (S::transformed (scratch, tilt));
}

void ActionIcons::drawToyDrum (const IconPen& pen)
{
    const float centreX = 40.0f, top = 37.0f, bottom = 54.0f, radiusX = 19.0f, radiusY = 6.0f;
    // The wall is drawn first, then the lacing and hoop lines on it, then the head over the top.
    pen.shape (S::cylinderWall (centreX, top, bottom, radiusX, radiusY), pen.accent());

    // The drum's lacing: a zigzag between the two hoops, following the wall's curve.
    const float upper = top + 4.0f, lower = bottom - 3.0f;
    juce::Path lacing;
    const int corners = 9;
    for (int i = 0; i < corners; ++i)
    {
        // u steps from -1 to 1 by 0.25 across the nine corners.
        const float u = -1.0f + 2.0f * (float) i / (float) (corners - 1);
        // Using 0.92 of the radius keeps the end corners a little in from the wall's sides.
        const float x = centreX + radiusX * 0.92f * u;
        // The sag follows the front of the ellipse: 6 units at the middle corner (u = 0) and 0 at
        // both ends. jmax keeps rounding from taking the square root of a small negative number.
        const float sag = radiusY * std::sqrt (juce::jmax (0.0f, 1.0f - u * u));
        // Even corners lie on the upper line and odd ones on the lower, so with nine corners the
        // zigzag starts and ends on the upper hoop.
        const float y = (i % 2 == 0 ? upper : lower) + sag;
        if (i == 0)
            lacing.startNewSubPath (x, y);
        else
            lacing.lineTo (x, y);
    }
    pen.detail (lacing);
    pen.detail (S::frontArc (centreX, upper, radiusX, radiusY));
    pen.detail (S::frontArc (centreX, lower, radiusX, radiusY));
    pen.shape (S::ellipse (centreX, top, radiusX, radiusY), pen.paper());

    // Two rods cross above the head from (24, 20) and (56, 20). Each paper bead is drawn over its
    // rod's end, and both rods come after the drum so they lie in front.
    for (const auto& [head, end] : { std::pair (juce::Point<float> (24.0f, 20.0f), juce::Point<float> (48.0f, 35.0f)),
                                     std::pair (juce::Point<float> (56.0f, 20.0f), juce::Point<float> (32.0f, 35.0f)) })
    {
        pen.shape (S::rod (head, end, 3.0f), pen.deepAccent());
        pen.shape (S::ellipse (head.x, head.y, 3.0f, 3.0f), pen.paper());
    }
}

void ActionIcons::drawFloorStomp (const IconPen& pen)
{
    juce::Path boot;
    // The outline runs from the heel's bottom up the back and across the shaft's top. It then goes
    // down the front to the instep, curves to the toe, and returns along the bottom.
    boot.startNewSubPath (23.0f, 55.0f);
    boot.lineTo (23.0f, 22.0f);
    boot.lineTo (37.0f, 22.0f);
    boot.lineTo (38.0f, 37.0f);
    boot.quadraticTo (40.0f, 41.0f, 50.0f, 42.0f);
    boot.quadraticTo (60.0f, 43.5f, 60.0f, 50.0f);
    boot.lineTo (60.0f, 55.0f);
    boot.closeSubPath();
    pen.shape (boot, pen.accent());
    // The front edge runs from (37, 22) to (38, 37), so at y = 27 it is at x = 37 + 5/15 ≈ 37.3,
    // where this band ends.
    pen.detail (S::segment (23.0f, 27.0f, 37.3f, 27.0f));
    // The sole is drawn after the boot and overlaps its bottom edge between 54 and 55.
    pen.shape (S::roundedBox (21.0f, 54.0f, 41.0f, 5.0f, 2.0f), pen.deepAccent());

    // The floor line lies just below the sole, which ends at 59.
    pen.line (S::segment (11.0f, 61.5f, 69.0f, 61.5f));
    juce::Path impact;
    // Impact strokes, two on each side of the boot.
    impact.addPath (S::segment (17.0f, 57.0f, 12.0f, 53.0f));
    impact.addPath (S::segment (16.0f, 51.0f, 13.0f, 46.0f));
    impact.addPath (S::segment (65.0f, 57.0f, 70.0f, 53.0f));
    impact.addPath (S::segment (66.0f, 51.0f, 69.0f, 46.0f));
    pen.line (impact);
}
