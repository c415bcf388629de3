/*
 * Checks how QVUnarchiver opens an in-memory archive and looks files up by name, using archives
 * built by the SamplerTestFiles helpers. Each test opens an archive with openArchive and then
 * queries it through findFile, which returns a pointer and sets a size only on a hit. The tests
 * cover exact-name matching, the reader keeping its own copy of the bytes, failed opens leaving
 * nothing behind, and damaged headers or entries that must not be read past the archive's end.
 */
#include "engine/sampler/QVUnarchiver.h"
#include "SamplerTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace SamplerTestFiles;

namespace
{
// Sentinel size that shows whether findFile wrote to its size argument.
constexpr std::uint32_t untouched = 0xdeadbeef;

Bytes twoFileArchive()
{
    return archiveOf ({ { "S_FINGERSNAP03.mpk", textFile ("snap") }, { "instrument.json", textFile ("{}") } });
}

std::string contentOf (const QVUnarchiver& reader, const char* name)
{
    std::uint32_t size = untouched;
    const auto* data = reader.findFile (name, size);
    // A miss is reported as "<missing>" rather than an empty string, so it cannot be confused with
    // an empty file.
    return data == nullptr ? "<missing>" : std::string ((const char*) data, size);
}
} // namespace

TEST (QVUnarchiver, FindsFilesByTheirExactCaseSensitiveName)
{
    QVUnarchiver reader (nullptr);
    const auto archive = twoFileArchive();
    ASSERT_TRUE (reader.openArchive (archive.data(), archive.size()));

    // Only the exact bytes match: a different case, a dropped extension, an extra character or an
    // empty name all miss.
    const std::pair<const char*, const char*> lookups[] = {
        { "S_FINGERSNAP03.mpk", "snap" },
        { "instrument.json", "{}" },
        { "s_fingersnap03.mpk", "<missing>" },
        { "S_FINGERSNAP03", "<missing>" },
        { "S_FINGERSNAP03.mpkx", "<missing>" },
        { "", "<missing>" },
    };
    for (const auto& [name, content] : lookups)
        EXPECT_EQ (contentOf (reader, name), content) << name;
}

TEST (QVUnarchiver, MissingNameLeavesSizeUntouchedAndPointsNowhere)
{
    QVUnarchiver reader (nullptr);
    const auto archive = twoFileArchive();
    ASSERT_TRUE (reader.openArchive (archive.data(), archive.size()));

    std::uint32_t size = untouched;
    EXPECT_EQ (reader.findFile ("nothing.mpk", size), nullptr);
    EXPECT_EQ (size, untouched);
}

TEST (QVUnarchiver, ReaderKeepsItsOwnCopy)
{
    QVUnarchiver reader (nullptr);
    auto archive = twoFileArchive();
    ASSERT_TRUE (reader.openArchive (archive.data(), archive.size()));
    // Zeroing the caller's buffer after opening must not change what the reader returns, so
    // openArchive cannot keep pointers into it.
    std::fill (archive.begin(), archive.end(), 0);
    EXPECT_EQ (contentOf (reader, "instrument.json"), "{}");
}

TEST (QVUnarchiver, BadArchivesFailToOpenAndHoldNothing)
{
    auto badMagic = twoFileArchive();
    badMagic[0] = 'R';
    auto tablesPastTheEnd = twoFileArchive();
    // Setting the word at byte 4 to 1000 points the tables past the end of the small archive.
    putWordAt (tablesPastTheEnd, 4, 1000);
    const Bytes tooShort (24, 0);

    for (const Bytes* bad : std::initializer_list<const Bytes*> { &badMagic, &tablesPastTheEnd, &tooShort })
    {
        QVUnarchiver reader (nullptr);
        const auto good = twoFileArchive();
        ASSERT_TRUE (reader.openArchive (good.data(), good.size()));

        EXPECT_FALSE (reader.openArchive (bad->data(), bad->size()));
        // After a failed open, the archive that was open before is gone too.
        EXPECT_EQ (contentOf (reader, "instrument.json"), "<missing>");

        // A later open starts from a clean state.
        ASSERT_TRUE (reader.openArchive (good.data(), good.size()));
        EXPECT_EQ (contentOf (reader, "instrument.json"), "{}");
    }
}

TEST (QVUnarchiver, EmptyArchiveOpensAndFindsNothing)
{
    QVUnarchiver reader (nullptr);
    const auto archive = archiveOf ({});
    // An archive with no entries is just its 32-byte header.
    ASSERT_EQ (archive.size(), 32u);
    EXPECT_TRUE (reader.openArchive (archive.data(), archive.size()));
    EXPECT_EQ (contentOf (reader, "instrument.json"), "<missing>");
}

TEST (QVUnarchiver, EntriesRunningPastTheEndAreNeverRead)
{
    // Entry 0 of a two-entry archive: its offset sits at byte 32 + 128, its size at 32 + 136.
    auto sizeTooLarge = twoFileArchive();
    // A size of 1000 runs entry 0 past the end. An offset of 0xfffffff0 would wrap a 32-bit offset
    // plus size back into range.
    putWordAt (sizeTooLarge, 32 + 136, 1000);
    auto offsetTooLarge = twoFileArchive();
    putWordAt (offsetTooLarge, 32 + 128, 0xfffffff0u);

    for (const auto* archive : { &sizeTooLarge, &offsetTooLarge })
    {
        QVUnarchiver reader (nullptr);
        ASSERT_TRUE (reader.openArchive (archive->data(), archive->size()));
        EXPECT_EQ (contentOf (reader, "S_FINGERSNAP03.mpk"), "<missing>");
        // A bad entry hides only itself, so the other entry still reads normally.
        EXPECT_EQ (contentOf (reader, "instrument.json"), "{}");
    }
}

TEST (QVUnarchiver, NameRecordWithoutTerminatorMatchesNothing)
{
    auto archive = archiveOf ({ { std::string (63, 'a'), textFile ("x") } });
    // Overwriting byte 63 of the 64-byte name field removes the terminator of the 63-character
    // name.
    archive[32 + 63] = 'a';
    QVUnarchiver reader (nullptr);
    ASSERT_TRUE (reader.openArchive (archive.data(), archive.size()));
    EXPECT_EQ (contentOf (reader, std::string (64, 'a').c_str()), "<missing>");
    EXPECT_EQ (contentOf (reader, std::string (63, 'a').c_str()), "<missing>");
}

TEST (QVUnarchiver, EmbeddedArchiveOpensWithItsDescription)
{
    QVUnarchiver reader (nullptr);
    // open() with no arguments loads the archive built into the program, which must hold an
    // instrument.json.
    ASSERT_TRUE (reader.open());
    std::uint32_t size = 0;
    const auto* json = reader.findFile ("instrument.json", size);
    ASSERT_NE (json, nullptr);
    EXPECT_EQ (json[0], '{');
}
