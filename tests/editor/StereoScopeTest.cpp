/*
 * Tests a stereo scope that turns a ring of frames, left and right in a Float4's first two lanes,
 * into one point per frame and an overall intensity. The fixture gives the scope a 146 x 55 area
 * and a ring of frameCount zero frames; each test fills the ring, passes it to update and checks
 * points, intensity or painted pixels. Points and intensity come from the square roots of the
 * channel magnitudes, non-finite samples count as silence, and a null ring keeps the previous
 * result.
 */
#include "editor/StereoScope.h"

#include "BackgroundPlateTestSupport.h"
#include "engine/dsp/Float4Ops.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
constexpr float width = 146.0f;
constexpr float height = 55.0f;

struct StereoScopeTest : ::testing::Test
{
    StereoScopeTest() { scope.setBounds (0, 0, (int) width, (int) height); }

    void fillRing (float left, float right)
    {
        for (auto& frame : ring)
            frame = make4 (left, right, 0.0f, 0.0f);
    }

    StereoScope scope;
    // Exactly frameCount frames, which is how many update reads, as the point-count checks show.
    std::vector<Float4> ring = std::vector<Float4> (StereoScope::frameCount, float4Zero);
};

struct FrameCase
{
    float left, right;
    float expectedX, expectedY; // as fractions of the width and height
};
} // namespace

TEST_F (StereoScopeTest, ShowsNothingBeforeTheFirstUpdateAndLetsClicksThrough)
{
    EXPECT_EQ (scope.getPointCount(), 0);
    EXPECT_EQ (scope.getIntensity(), 0.0f);

    bool interceptsSelf = true, interceptsChildren = true;
    scope.getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
    EXPECT_FALSE (interceptsSelf);
    EXPECT_FALSE (interceptsChildren);
}

TEST_F (StereoScopeTest, PlacesEachFrameByTheSquareRootsOfItsChannels)
{
    // The vertical position depends only on the right channel: right 0.04 has square root 0.2,
    // giving y = 0.5 + 0.2 / 2 = 0.6 of the height, and right -1 gives 0. The horizontal fractions
    // are fixed by the cases themselves and may fall outside 0..1, as 1.5 does.
    const FrameCase cases[] = {
        { 0.0f, 0.0f, 0.5f, 0.5f },
        { 0.25f, 0.25f, 0.5f, 0.75f },
        { -0.25f, 0.25f, 0.5f, 0.75f },
        { 0.25f, -0.25f, 0.5f, 0.25f },
        { 0.25f, 0.0f, 0.0f, 0.5f },
        { -0.25f, 0.0f, 1.0f, 0.5f },
        { 0.0f, 0.04f, 0.7f, 0.6f },
        { 0.0f, -1.0f, 1.5f, 0.0f },
    };

    for (const auto& c : cases)
    {
        fillRing (0.0f, 0.0f);
        ring[17] = make4 (c.left, c.right, 0.0f, 0.0f);
        scope.update (ring.data());

        ASSERT_EQ (scope.getPointCount(), StereoScope::frameCount);
        const auto point = scope.getPoint (17);
        EXPECT_NEAR (point.x, c.expectedX * width, 1.0e-3f) << "L " << c.left << " R " << c.right;
        EXPECT_NEAR (point.y, c.expectedY * height, 1.0e-3f) << "L " << c.left << " R " << c.right;
        // A silent neighbour sits at the centre, so each frame is placed on its own.
        EXPECT_EQ (scope.getPoint (16), juce::Point<float> (width / 2.0f, height / 2.0f));
    }
}

TEST_F (StereoScopeTest, IntensityIsTheSumOfTheSquareRootMagnitudes)
{
    fillRing (0.0f, 0.0f);
    scope.update (ring.data());
    EXPECT_EQ (scope.getIntensity(), 0.0f);

    fillRing (0.25f, -0.25f);
    scope.update (ring.data());
    // Each frame adds sqrt(0.25) + sqrt(0.25) = 1, so 256 identical frames sum to 256.
    EXPECT_FLOAT_EQ (scope.getIntensity(), 256.0f);

    fillRing (0.0f, 0.0f);
    ring[3] = make4 (0.04f, 0.09f, 0.0f, 0.0f);
    scope.update (ring.data());
    // sqrt(0.04) + sqrt(0.09) = 0.2 + 0.3 = 0.5, the only non-silent frame.
    EXPECT_NEAR (scope.getIntensity(), 0.5f, 1.0e-6f);
}

TEST_F (StereoScopeTest, FramesThatAreNotFiniteAreDrawnAsSilence)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto infinity = std::numeric_limits<float>::infinity();

    fillRing (nan, infinity);
    // Negative infinity and NaN in the first slot, NaN and infinity in the rest: every frame must
    // land at the centre and add nothing.
    ring[0] = make4 (-infinity, nan, 0.0f, 0.0f);
    scope.update (ring.data());

    EXPECT_EQ (scope.getIntensity(), 0.0f);
    EXPECT_EQ (scope.getPoint (0), juce::Point<float> (width / 2.0f, height / 2.0f));
    EXPECT_EQ (scope.getPoint (255), juce::Point<float> (width / 2.0f, height / 2.0f));
}

TEST_F (StereoScopeTest, ANullRingChangesNothing)
{
    fillRing (0.25f, 0.25f);
    scope.update (ring.data());
    // A null ring leaves the previous points and intensity untouched.
    scope.update (nullptr);

    EXPECT_EQ (scope.getPointCount(), StereoScope::frameCount);
    EXPECT_FLOAT_EQ (scope.getIntensity(), 256.0f);
}

TEST_F (StereoScopeTest, DrawsOpaqueDotsForAFullRingAndNothingForASilentOne)
{
    const auto background = juce::Colours::white;

    fillRing (0.0f, 0.0f);
    scope.update (ring.data());
    const auto silent = paintOver (scope, background);
    // The centre pixel stays background because silent dots are drawn fully transparent.
    EXPECT_EQ (silent.getPixelAt (73, 27), background) << "silent dots are fully transparent";

    fillRing (0.25f, -0.25f);
    // One frame drops to the lower quarter point while the other 255 stack at the upper one.
    ring[0] = make4 (0.25f, 0.25f, 0.0f, 0.0f);
    scope.update (ring.data());
    const auto loud = paintOver (scope, background);
    savePng (loud, "plim-stereo-scope");

    // Colours are compared with a per-channel tolerance because dots overlap and blend with the
    // white background.
    const auto dotColour = juce::Colour::fromFloatRGBA (0.6f, 0.66f, 0.1f, 1.0f);
    const auto upperDot = loud.getPixelAt (72, 13); // the frames at (width / 2, height / 4)
    const auto lowerDot = loud.getPixelAt (72, 41); // the one at (width / 2, height * 3 / 4)
    EXPECT_NEAR (upperDot.getRed(), dotColour.getRed(), 40);
    EXPECT_NEAR (upperDot.getBlue(), dotColour.getBlue(), 60);
    EXPECT_LT (lowerDot.getBlue(), 200);
    // Pixels away from both dot positions, including the centre, stay background.
    EXPECT_EQ (loud.getPixelAt (10, 27), background);
    EXPECT_EQ (loud.getPixelAt (73, 27), background);
}
