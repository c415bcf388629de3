/*
 * Runs the art generator executable named by PLIM_ART_GENERATOR as a child process and checks what
 * it writes. Two runs into separate temporary folders must produce the same 68 PNG files byte for
 * byte, and each must equal the resource embedded under the matching name. Runs with a missing
 * font file or with no font argument must fail. The fixture deletes both folders after each test.
 */
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
// Runs the art generator with these arguments; returns its exit code, or -1 when it could
// not be started or did not finish in time.
int runGenerator (const juce::StringArray& arguments)
{
    juce::StringArray command { PLIM_ART_GENERATOR };
    command.addArray (arguments);

    juce::ChildProcess process;
    // Arguments are the output folder followed by the font file; only stderr is requested.
    if (! process.start (command, juce::ChildProcess::wantStdErr))
        return -1;
    if (! process.waitForProcessToFinish (60000))
    {
        process.kill();
        return -1;
    }
    return (int) process.getExitCode();
}

juce::Array<juce::File> pngFilesIn (const juce::File& folder)
{
    // Only the folder's direct children are listed; sorting makes the two runs' lists pair up by
    // index.
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.png");
    files.sort();
    return files;
}

juce::String resourceNameFor (const juce::File& file)
{
    // "bg@2x.png" is embedded as "bg2x_png": the dot becomes an underscore, the at-sign goes.
    return file.getFileName().replace ("@", "").replace (".", "_");
}

class ArtGenerator : public ::testing::Test
{
protected:
    void TearDown() override
    {
        firstRun.deleteRecursively();
        secondRun.deleteRecursively();
    }

    // Each fixture gets a fresh name in the temporary folder, which the generator is given as its
    // output folder.
    const juce::File firstRun = juce::File::createTempFile ("art");
    const juce::File secondRun = juce::File::createTempFile ("art");
};
} // namespace

TEST_F (ArtGenerator, DrawsTheSameBytesOnEveryRunAsTheBuildEmbedded)
{
    ASSERT_EQ (runGenerator ({ firstRun.getFullPathName(), PLIM_FONT_FILE }), 0);
    ASSERT_EQ (runGenerator ({ secondRun.getFullPathName(), PLIM_FONT_FILE }), 0);

    const auto first = pngFilesIn (firstRun);
    const auto second = pngFilesIn (secondRun);
    ASSERT_EQ (first.size(), 68);
    ASSERT_EQ (second.size(), first.size());

    for (int i = 0; i < first.size(); ++i)
    {
        SCOPED_TRACE (first[i].getFileName().toStdString());
        ASSERT_EQ (second[i].getFileName(), first[i].getFileName());

        juce::MemoryBlock firstBytes, secondBytes;
        ASSERT_TRUE (first[i].loadFileAsData (firstBytes));
        ASSERT_TRUE (second[i].loadFileAsData (secondBytes));
        EXPECT_TRUE (firstBytes == secondBytes);

        int size = 0;
        // Each file must match what the build embedded, so the resources cannot drift from the
        // generator's output.
        const auto* embedded = findEmbeddedResource (resourceNameFor (first[i]).toRawUTF8(), size);
        ASSERT_NE (embedded, nullptr);
        EXPECT_TRUE (juce::MemoryBlock (embedded, (size_t) size) == firstBytes);
    }
}

TEST_F (ArtGenerator, FailsWithoutItsFontOrArguments)
{
    const auto missingFont = firstRun.getSiblingFile ("no-such-font.ttf").getFullPathName();
    EXPECT_NE (runGenerator ({ firstRun.getFullPathName(), missingFont }), 0);
    EXPECT_NE (runGenerator ({ firstRun.getFullPathName() }), 0);
    // Neither failing run may leave a background image behind.
    EXPECT_FALSE (firstRun.getChildFile ("bg.png").exists());
}
