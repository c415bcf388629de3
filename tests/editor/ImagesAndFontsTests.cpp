/*
 * Checks how embedded images are looked up by base name and how one font holder is shared across
 * editor windows. The image tests compare `loadImageResource` against resources decoded directly.
 * The font tests track the acquire/release count through `SharedFonts::get`. Every test that
 * acquires fonts releases them the same number of times, because `OneHolderWhileAnyWindowHoldsIt`
 * expects no holder when it starts.
 */
#include "PaintProbe.h"

#include "editor/SharedFonts.h"
#include "editor/loadImageResource.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

namespace
{
// Decodes one named resource directly and skips the lookup under test. A name with no embedded
// data gives a null image, so the `isValid` assertions fail plainly instead of decoding a null
// pointer.
juce::Image decodeResource (const char* name)
{
    int size = 0;
    const auto* data = findEmbeddedResource (name, size);
    return data == nullptr ? juce::Image() : juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size));
}

// Every editor window acquires the fonts made from the embedded typefaces.
SharedFonts* acquireEmbeddedFonts()
{
    // Both tests that use this helper pair each call with one `SharedFonts::release`, so the count
    // returns to zero afterwards.
    return SharedFonts::acquire (SharedFonts::fromEmbeddedTypeface ("RobotoMonoMedium_ttf"),
                                 SharedFonts::fromEmbeddedTypeface ("RubikRegular_ttf"));
}
} // namespace

// Each case is compared by size and by the centre pixel rather than pixel by pixel. That is enough
// to tell which variant was chosen.
TEST (ImageLookup, PicksTheFirstVariantThatExists)
{
    struct Case
    {
        const char* baseName;
        const char* expectedResource;
    };

    // "bg2x" has no double variant of its own ("bg2x2x_png"), so it falls back to "bg2x_png".
    for (const auto& c : { Case { "bg", "bg2x_png" },
                           Case { "fader_handle", "fader_handle2x_png" },
                           Case { "sofa_clap", "sofa_clap2x_png" },
                           Case { "bg2x", "bg2x_png" } })
    {
        // Names the failing base name in the assertion output, since all cases share one loop.
        SCOPED_TRACE (c.baseName);
        const auto image = loadImageResource (c.baseName);
        const auto expected = decodeResource (c.expectedResource);
        ASSERT_TRUE (image.isValid());
        ASSERT_TRUE (expected.isValid());
        EXPECT_EQ (image.getBounds(), expected.getBounds());
        EXPECT_EQ (image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2),
                   expected.getPixelAt (expected.getWidth() / 2, expected.getHeight() / 2));
    }
}

// The lookup should pick `knob_tone_bass` at its double variant. It is measured against the plain
// `_png` resource, so a 66-pixel base must come back 132 pixels wide.
TEST (ImageLookup, DoubleVariantIsTwiceTheBase)
{
    const auto image = loadImageResource ("knob_tone_bass");
    const auto base = decodeResource ("knob_tone_bass_png");
    EXPECT_EQ (image.getWidth(), 2 * base.getWidth());
    EXPECT_EQ (image.getHeight(), 2 * base.getHeight());
}

// These cover an unknown name, an empty name, and the base name of a font resource, which has no
// `_png` entry. All must give a null image, as must a null pointer.
TEST (ImageLookup, MissingNamesGiveNullImages)
{
    for (const char* name : { "no_such_image", "", "RubikRegular" })
        EXPECT_FALSE (loadImageResource (name).isValid()) << name;

    EXPECT_FALSE (loadImageResource (nullptr).isValid());
}

TEST (ImageLookup, RepeatedLoadsShareOneDecodedImage)
{
    // Equal pixel-data pointers show that the second load reuses the image decoded by the first
    // rather than decoding again.
    EXPECT_EQ (loadImageResource ("pot").getPixelData(), loadImageResource ("pot").getPixelData());
}

TEST (SharedFontsLifetime, OneHolderWhileAnyWindowHoldsIt)
{
    // Fails if an earlier test left fonts acquired.
    ASSERT_EQ (SharedFonts::get(), nullptr);

    auto* first = acquireEmbeddedFonts();
    ASSERT_NE (first, nullptr);
    // A second acquire returns the existing holder and only raises the count, here to two.
    EXPECT_EQ (acquireEmbeddedFonts(), first);
    EXPECT_EQ (SharedFonts::get(), first);

    SharedFonts::release();
    // After one of two releases the holder is still alive.
    EXPECT_EQ (SharedFonts::get(), first);
    SharedFonts::release();
    EXPECT_EQ (SharedFonts::get(), nullptr);

    // Unbalanced releases must not leave the count below zero.
    SharedFonts::release();
    // If the extra release had driven the count to -1, this acquire would only bring it back to
    // zero. Getting a holder back shows the count stayed at zero.
    auto* next = acquireEmbeddedFonts();
    EXPECT_NE (next, nullptr);
    SharedFonts::release();
    EXPECT_EQ (SharedFonts::get(), nullptr);
}

TEST (SharedFontsLifetime, KeepsTheFontsOfTheFirstWindow)
{
    SharedFonts::acquire (juce::Font (20.0f), juce::Font (21.0f));
    // The holder already exists, so the heights 30 and 31 are ignored. The holder keeps 20 and 21
    // from the first acquire.
    auto* holder = SharedFonts::acquire (juce::Font (30.0f), juce::Font (31.0f));
    EXPECT_EQ (holder->monoFont.getHeight(), 20.0f);
    EXPECT_EQ (holder->textFont.getHeight(), 21.0f);
    SharedFonts::release();
    SharedFonts::release();
}

TEST (EmbeddedFonts, LoadTheirTypefaces)
{
    struct Case
    {
        const char* resource;
        const char* family;
    };

    for (const auto& c : { Case { "RobotoMonoMedium_ttf", "Roboto Mono" }, Case { "RubikRegular_ttf", "Rubik" } })
    {
        const auto font = SharedFonts::fromEmbeddedTypeface (c.resource);
        // The family is matched by prefix, because the typeface name may carry a style suffix. A
        // nonzero string width shows the typeface has glyphs.
        EXPECT_TRUE (font.getTypefaceName().startsWith (c.family)) << font.getTypefaceName();
        EXPECT_GT (font.getStringWidthFloat ("PAD"), 0.0f);
    }

    // An unknown resource falls back to the default font's typeface instead of failing.
    EXPECT_EQ (SharedFonts::fromEmbeddedTypeface ("no_such_font").getTypefaceName(),
               juce::Font().getTypefaceName());
}

TEST (EmbeddedFonts, EachUserSetsItsOwnHeight)
{
    acquireEmbeddedFonts();

    // `text` returns a font with the asked height. The next check shows it also leaves that height
    // on the shared `textFont`, so the last caller's height wins there.
    EXPECT_EQ (SharedFonts::text (14.0f).getHeight(), 14.0f);
    EXPECT_EQ (SharedFonts::text (11.0f).getHeight(), 11.0f);
    EXPECT_EQ (SharedFonts::get()->textFont.getHeight(), 11.0f);
    EXPECT_EQ (SharedFonts::mono (12.0f).getHeight(), 12.0f);
    EXPECT_TRUE (SharedFonts::mono (12.0f).getTypefaceName().startsWith ("Roboto Mono"));

    SharedFonts::release();
    // After the release there is no holder, yet `text` still returns a font of the asked height.
    EXPECT_EQ (SharedFonts::text (9.0f).getHeight(), 9.0f);
}
