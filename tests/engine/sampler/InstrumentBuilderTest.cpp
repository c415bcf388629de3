/*
 * Tests building a sampler's key map from an archive holding instrument.json and sample files. The
 * tests cover finding files by path, a numbered run or an explicit list, spreading files over
 * velocity by overlap, play modes, and WAV loading. They also cover the descriptors returned, the
 * MIDI key range, and damaged descriptions, samples or archives, which must leave nothing built.
 * Instrument pairs a sampler with its builder. Its helpers turn key map slots back into load-order
 * file indexes by comparing data pointers.
 */
#include "engine/sampler/InstrumentBuilder.h"
#include "SamplerTestFiles.h"

#include <gtest/gtest.h>

using namespace SamplerTestFiles;

namespace
{
using FileList = std::vector<std::pair<std::string, Bytes>>;

std::string numbered (const std::string& stem, int j, const std::string& extension = ".mpk")
{
    // Numbers below 10 get a leading zero: ("S_X", 3) gives "S_X03.mpk" and 10 gives "S_X10.mpk".
    return stem + (j < 10 ? "0" : "") + std::to_string (j) + extension;
}

FileList numberedFiles (const std::string& stem, int count)
{
    FileList files;
    // The files are numbered from 1, which is where numbered lookup starts. Each one is a 40-frame
    // rampSample built with its own number.
    for (int j = 1; j <= count; ++j)
        files.push_back ({ numbered (stem, j), rampSample (40, (std::int16_t) j) });
    return files;
}

// A sampler and its builder, the builder declared first as the processor holds them.
struct Instrument
{
    // sampler is constructed after builder, so the builder's constructor receives a reference to
    // an object not yet built and must only keep it.
    InstrumentBuilder builder { sampler };
    QVSampler sampler;
    // Loaded file data is compared against pointers into this buffer, so it is kept for the
    // Instrument's lifetime rather than living only inside build.
    Bytes archive;

    std::vector<KeysetDescriptor> build (const std::string& json, FileList files = {})
    {
        files.push_back ({ "instrument.json", textFile (json) });
        archive = archiveOf (files);
        return builder.buildFromArchive (archive.data(), archive.size());
    }

    // The indexes (in load order) of the files on one velocity of a key.
    std::vector<int> filesOn (int key, int velocity) const
    {
        std::vector<int> indexes;
        const auto& entry = sampler.keyMap[key];
        // Only the first slotCount[velocity] slots of a velocity are in use.
        for (int s = 0; s < entry.slotCount[velocity]; ++s)
            indexes.push_back (indexOf (entry.slots[velocity][s]));
        return indexes;
    }

    // A slot is matched to a loaded file by its packed data pointer; -1 means it points at no
    // loaded file.
    int indexOf (const SampleSource* source) const
    {
        const auto& files = builder.getLoadedFiles();
        for (size_t i = 0; i < files.size(); ++i)
            if (files[i].data == source->packedData)
                return (int) i;
        return -1;
    }

    bool loadedAs (size_t index, const char* name) const
    {
        std::uint32_t size = 0;
        // The check succeeds when the archive entry found under name is the same memory the
        // builder loaded at index.
        return builder.findArchiveFile (name, size) == builder.getLoadedFiles()[index].data;
    }
};

std::string keyset (const std::string& members)
{
    return "{ \"keysets\": [ { " + members + " } ] }";
}
} // namespace

TEST (InstrumentBuilder, TenFilesWithOverlapFourSpreadAsTheWorkedTable)
{
    Instrument instrument;
    instrument.build (keyset ("\"path\": \"X/S_X\", \"midi_key\": 2, \"overlap\": 4.0"), numberedFiles ("S_X", 10));
    ASSERT_EQ (instrument.builder.getLoadedFiles().size(), 10u);

    // The ranges fit a step of 127/10 = 12.7, with file k centred on 12.7k and overlap 4 widening
    // each side by 4 × 12.7 = 50.8, truncated and clamped to 0..127. For example, file 5 spans
    // 63.5 ± 50.8, giving 12..114.
    const std::pair<int, int> ranges[] = { { 0, 63 }, { 0, 76 }, { 0, 88 }, { 0, 101 }, { 12, 114 },
                                           { 25, 127 }, { 38, 127 }, { 50, 127 }, { 63, 127 }, { 76, 127 } };
    for (int v = 0; v < 128; ++v)
    {
        std::vector<int> expected;
        for (int k = 0; k < 10; ++k)
            if (v >= ranges[k].first && v <= ranges[k].second)
                expected.push_back (k);
        EXPECT_EQ (instrument.filesOn (2, v), expected) << "velocity " << v;
    }
}

TEST (InstrumentBuilder, SingleFileCoversOneVelocityOrAllByOverlap)
{
    // (overlap, lowest velocity covered); the file always reaches 127.
    const std::pair<const char*, int> cases[] = { { "0", 127 }, { "0.5", 63 }, { "4", 0 } };
    for (const auto& [overlap, lowest] : cases)
    {
        Instrument instrument;
        instrument.build (keyset (std::string ("\"path\": \"S_X\", \"overlap\": ") + overlap), numberedFiles ("S_X", 1));
        for (int v = 0; v < 128; ++v)
            EXPECT_EQ (instrument.filesOn (0, v).size(), v >= lowest ? 1u : 0u) << "overlap " << overlap << ", velocity " << v;
    }
}

TEST (InstrumentBuilder, OverlapBeyondAWholeSpreadEitherWayActsAsThatSpread)
{
    // (overlap, lowest velocity covered by the one file, -1 for none); a file always reaches
    // 127 when it covers anything.
    const std::pair<const char*, int> cases[] = { { "-1e30", -1 }, { "-1e300", -1 }, { "-0.5", -1 }, { "-1", -1 },
                                                  { "1e30", 0 }, { "1e300", 0 }, { "1", 0 } };
    for (const auto& [overlap, lowest] : cases)
    {
        Instrument instrument;
        instrument.build (keyset (std::string ("\"path\": \"S_X\", \"overlap\": ") + overlap), numberedFiles ("S_X", 1));
        for (int v = 0; v < 128; ++v)
            EXPECT_EQ (instrument.filesOn (0, v).size(), lowest >= 0 && v >= lowest ? 1u : 0u) << "overlap " << overlap << ", velocity " << v;
    }
}

TEST (InstrumentBuilder, ExplicitSampleListKeepsItsOrderAndSkipsMissingFiles)
{
    Instrument instrument;
    // S_CLAPS99 is not in the archive and is dropped. The two files left keep the listed order, 03
    // then 01, and spread as a two-file keyset.
    const auto result = instrument.build (keyset ("\"path\": \"CLAPS/S_CLAPS\", \"midi_key\": 4, "
                                                  "\"samples\": [\"S_CLAPS03\", \"S_CLAPS99\", \"S_CLAPS01\"]"),
                                          numberedFiles ("S_CLAPS", 3));
    ASSERT_EQ (result.size(), 1u);
    ASSERT_EQ (instrument.builder.getLoadedFiles().size(), 2u);
    EXPECT_TRUE (instrument.loadedAs (0, "S_CLAPS03.mpk"));
    EXPECT_TRUE (instrument.loadedAs (1, "S_CLAPS01.mpk"));
    // Overlap 0: file 1 sits on velocity 63, file 2 on 127.
    EXPECT_EQ (instrument.filesOn (4, 63), std::vector<int> { 0 });
    EXPECT_EQ (instrument.filesOn (4, 127), std::vector<int> { 1 });
}

TEST (InstrumentBuilder, NumberedFilesStartAtOneAndEndAtTheFirstGap)
{
    Instrument instrument;
    // S_X00 is never looked at, and S_X04 is not reached because S_X03 is missing, so only 01 and
    // 02 load.
    FileList files { { "S_X00.mpk", rampSample (40) }, { "S_X01.mpk", rampSample (40) },
                     { "S_X02.mpk", rampSample (40) }, { "S_X04.mpk", rampSample (40) } };
    instrument.build (keyset ("\"path\": \"S_X\", \"overlap\": 4"), files);
    EXPECT_EQ (instrument.builder.getLoadedFiles().size(), 2u);
}

TEST (InstrumentBuilder, PathEndingInSlashLooksUpBareNumbers)
{
    Instrument instrument;
    // With nothing after the slash, the numbered names are bare: "01.mpk", "02.mpk".
    instrument.build (keyset ("\"path\": \"TONES/\", \"overlap\": 4"), { { "01.mpk", rampSample (40) }, { "02.mpk", rampSample (40) } });
    ASSERT_EQ (instrument.builder.getLoadedFiles().size(), 2u);
    EXPECT_TRUE (instrument.loadedAs (0, "01.mpk"));
    EXPECT_TRUE (instrument.loadedAs (1, "02.mpk"));
}

TEST (InstrumentBuilder, OnlyExactRoundrobinPlaysInTurn)
{
    // The match is exact and case-sensitive; a missing playmode and every other spelling give
    // random.
    const std::pair<const char*, std::int32_t> cases[] = {
        { "", KeyMapEntry::random },
        { ", \"playmode\": \"roundrobin\"", KeyMapEntry::sequential },
        { ", \"playmode\": \"RoundRobin\"", KeyMapEntry::random },
        { ", \"playmode\": \"ROUNDROBIN\"", KeyMapEntry::random },
        { ", \"playmode\": \"random\"", KeyMapEntry::random },
    };
    for (const auto& [member, mode] : cases)
    {
        Instrument instrument;
        instrument.build (keyset (std::string ("\"path\": \"S_X\", \"midi_key\": 1") + member), numberedFiles ("S_X", 2));
        EXPECT_EQ (instrument.sampler.keyMap[1].playMode, mode) << member;
    }
}

TEST (InstrumentBuilder, WavKeysetLoadsRiffWaveFiles)
{
    Instrument instrument;
    // With qvpcm false the .wav file loads, though an .mpk of the same stem is also present. Six
    // stereo values make 3 frames, and pcmValue(1) reads -10, the second value written.
    const auto result = instrument.build (keyset ("\"path\": \"W/S_W\", \"qvpcm\": false, \"overlap\": 4"),
                                          { { "S_W01.wav", wavFile (2, { 10, -10, 20, -20, 30, -30 }) },
                                            { "S_W01.mpk", rampSample (40) } });
    ASSERT_EQ (result.size(), 1u);
    EXPECT_FALSE (result[0].packed);
    ASSERT_EQ (instrument.sampler.samples.size(), 1u);
    const auto& source = *instrument.sampler.samples[0];
    EXPECT_FALSE (source.packed);
    EXPECT_EQ (source.channels, 2);
    EXPECT_EQ (source.frames, 3);
    EXPECT_EQ (source.pcmValue (1), -10);
}

TEST (InstrumentBuilder, DescriptorsComeBackInFileOrderAndLandInTheirSlots)
{
    Instrument instrument;
    const auto result = instrument.build (
        "{ \"instrument_name\": \"x\", \"keysets\": ["
        "{ \"title\": \"Bd 1\", \"path\": \"A/S_A\", \"midi_key\": 0, \"overlap\": 4.0 },"
        "{ \"title\": \"Bd 2\", \"path\": \"B/S_B\", \"midi_key\": 11, \"overlap\": 0.5,"
        "  \"filter\": { \"lp_freq\": 8000, \"lp_q\": 0.7, \"hp_freq\": 40 } } ] }",
        numberedFiles ("S_A", 2));

    // The second keyset finds no S_B files, yet its descriptor still comes back. hpQ reads 0 when
    // the filter member leaves it out.
    ASSERT_EQ (result.size(), 2u);
    EXPECT_EQ (result[0].title, "Bd 1");
    EXPECT_EQ (result[0].path, "A/S_A");
    EXPECT_EQ (result[0].overlap, 4.0f);
    EXPECT_TRUE (result[0].packed);
    EXPECT_FALSE (result[0].hasFilter);
    EXPECT_EQ (result[1].midiKey, 11);
    EXPECT_TRUE (result[1].hasFilter);
    EXPECT_EQ (result[1].lpFreq, 8000.0f);
    EXPECT_EQ (result[1].lpQ, 0.7f);
    EXPECT_EQ (result[1].hpFreq, 40.0f);
    EXPECT_EQ (result[1].hpQ, 0.0f);
    // Descriptors are also stored in the sampler, indexed by MIDI key.
    EXPECT_EQ (instrument.sampler.keysetDescriptors[11].title, "Bd 2");
    EXPECT_EQ (instrument.sampler.keysetDescriptors[0].title, "Bd 1");
}

TEST (InstrumentBuilder, KeysetsSharingAKeyAddTheirSamplesAndTheLaterOneRules)
{
    Instrument instrument;
    auto files = numberedFiles ("S_A", 1);
    files.push_back ({ "S_B01.mpk", rampSample (40) });
    const auto result = instrument.build ("{ \"keysets\": ["
                                          "{ \"title\": \"first\", \"path\": \"S_A\", \"midi_key\": 3, \"overlap\": 4, \"playmode\": \"roundrobin\" },"
                                          "{ \"title\": \"second\", \"path\": \"S_B\", \"midi_key\": 3, \"overlap\": 4 } ] }",
                                          files);
    EXPECT_EQ (result.size(), 2u);
    // On a shared key the samples accumulate in load order. The descriptor and play mode come from
    // the later keyset, whose missing playmode resets roundrobin to random.
    EXPECT_EQ (instrument.sampler.keysetDescriptors[3].title, "second");
    EXPECT_EQ (instrument.sampler.keyMap[3].playMode, KeyMapEntry::random);
    EXPECT_EQ (instrument.filesOn (3, 64), (std::vector<int> { 0, 1 }));
}

TEST (InstrumentBuilder, KeysetsAimedOutsideTheKeyMapAreLeftOut)
{
    Instrument instrument;
    const auto result = instrument.build ("{ \"keysets\": ["
                                          "{ \"path\": \"S_A\", \"midi_key\": -1, \"overlap\": 4 },"
                                          "{ \"path\": \"S_A\", \"midi_key\": 128, \"overlap\": 4 },"
                                          "{ \"path\": \"S_A\", \"midi_key\": 4294967296, \"overlap\": 4 },"
                                          "{ \"path\": \"S_A\", \"midi_key\": 1e10, \"overlap\": 4 },"
                                          "{ \"path\": \"S_A\", \"midi_key\": -1e300, \"overlap\": 4 },"
                                          "{ \"path\": \"S_A\", \"midi_key\": 127.9, \"overlap\": 4 },"
                                          "{ \"path\": \"S_A\", \"midi_key\": 127, \"overlap\": 4 } ] }",
                                          numberedFiles ("S_A", 1));
    // Only the 127 and 127.9 keysets survive, the latter truncated to 127. Keys outside 0..127 are
    // dropped, including 4294967296, which would wrap to 0 in 32 bits. Dropped keysets load no
    // samples.
    ASSERT_EQ (result.size(), 2u);
    EXPECT_EQ (result[0].midiKey, 127);
    EXPECT_EQ (result[1].midiKey, 127);
    EXPECT_EQ (instrument.sampler.samples.size(), 2u);
}

TEST (InstrumentBuilder, DamagedDescriptionsGiveNoKeysets)
{
    // The cases are an empty string, truncated JSON, non-JSON, no keysets member, keysets that are
    // a number, a string or an empty list, and a top-level array. Every one must give no
    // descriptors and load no samples.
    const char* descriptions[] = {
        "",
        "{ \"keysets\": [ { \"path\": ",
        "not json at all",
        "{ \"title\": \"no keysets\" }",
        "{ \"keysets\": 12 }",
        "{ \"keysets\": \"S_A\" }",
        "[ { \"path\": \"S_A\" } ]",
        "{ \"keysets\": [] }",
    };
    for (const char* json : descriptions)
    {
        Instrument instrument;
        EXPECT_TRUE (instrument.build (json, numberedFiles ("S_A", 2)).empty()) << json;
        EXPECT_TRUE (instrument.sampler.samples.empty()) << json;
    }
}

TEST (InstrumentBuilder, NumbersTooLongForTheJsonReaderMakeTheDescriptionUnreadable)
{
    // (description, keysets built): digits count only outside strings.
    const std::pair<const char*, size_t> cases[] = {
        { "{ \"keysets\": [ { \"path\": \"S_A\", \"overlap\": 1234567890123456789 } ] }", 0 },
        { "{ \"author\": -99999999999999999999.5, \"keysets\": [ { \"path\": \"S_A\" } ] }", 0 },
        { "{ \"keysets\": [ { \"path\": \"S_A\", \"overlap\": 123456789012345678 } ] }", 1 },
        { "{ \"keysets\": [ { \"path\": \"S_A\", \"title\": \"1234567890123456789012\" } ] }", 1 },
        { "{ \"keysets\": [ { \"path\": \"S_A\", \"title\": \"\\\"1234567890123456789012\\\\\" } ] }", 1 },
    };
    for (const auto& [json, keysets] : cases)
    {
        Instrument instrument;
        EXPECT_EQ (instrument.build (json, numberedFiles ("S_A", 1)).size(), keysets) << json;
    }
}

TEST (InstrumentBuilder, MissingDescriptionGivesNoKeysets)
{
    Instrument instrument;
    // The archive has sample files but no instrument.json.
    instrument.archive = archiveOf (numberedFiles ("S_A", 2));
    EXPECT_TRUE (instrument.builder.buildFromArchive (instrument.archive.data(), instrument.archive.size()).empty());
}

TEST (InstrumentBuilder, SamplesMemberThatIsNotAListLoadsNoFiles)
{
    for (const char* samples : { "\"S_A01\"", "7", "{ \"a\": \"S_A01\" }" })
    {
        Instrument instrument;
        // A samples member that is not a list leaves the keyset with no files. It does not fall
        // back to numbered lookup.
        const auto result = instrument.build (keyset (std::string ("\"path\": \"S_A\", \"samples\": ") + samples), numberedFiles ("S_A", 2));
        EXPECT_EQ (result.size(), 1u) << samples;
        EXPECT_TRUE (instrument.sampler.samples.empty()) << samples;
    }
}

TEST (InstrumentBuilder, DamagedSampleGetsNoSlotsWhileTheOthersPlay)
{
    Instrument instrument;
    auto files = numberedFiles ("S_A", 2);
    // Zeroing bytes 12 and 13 damages file 1. It is still in the loaded list at index 0, but gets
    // no sampler entry and no slots, so velocity 64 plays only file index 1.
    files[0].second[12] = 0;
    files[0].second[13] = 0;
    instrument.build (keyset ("\"path\": \"S_A\", \"overlap\": 4"), files);
    ASSERT_EQ (instrument.sampler.samples.size(), 1u);
    EXPECT_EQ (instrument.filesOn (0, 64), std::vector<int> { 1 });
}

TEST (InstrumentBuilder, BadArchiveLeavesAFreshSamplerAsItWas)
{
    Instrument instrument;
    instrument.sampler.padGain[0] = 0.25f;
    const Bytes notAnArchive (100, 'x');
    EXPECT_TRUE (instrument.builder.buildFromArchive (notAnArchive.data(), notAnArchive.size()).empty());
    // A failed archive read returns before the sampler is touched, so the changed pad gain
    // survives.
    EXPECT_EQ (instrument.sampler.padGain[0], 0.25f);
    EXPECT_TRUE (instrument.sampler.samples.empty());
}

TEST (InstrumentBuilder, SecondBuildStartsFromAClearedKeyMapAndDefaultPads)
{
    Instrument instrument;
    const auto json = keyset ("\"path\": \"S_A\", \"overlap\": 4");
    instrument.build (json, numberedFiles ("S_A", 3));
    instrument.sampler.padGain[0] = 0.25f;
    // The second build must not add to the first: 3 samples, not 6, and the pad gain is back to
    // 0.7.
    instrument.build (json, numberedFiles ("S_A", 3));

    EXPECT_EQ (instrument.sampler.samples.size(), 3u);
    EXPECT_EQ (instrument.builder.getLoadedFiles().size(), 3u);
    EXPECT_EQ (instrument.sampler.keyMap[0].slotCount[127], 3);
    EXPECT_EQ (instrument.sampler.padGain[0], 0.7f);
}

TEST (InstrumentBuilder, FindArchiveFileLooksUpTheLastPartOfThePath)
{
    Instrument instrument;
    // "{}" builds no keysets, but the archive stays searchable afterwards.
    instrument.build ("{}", { { "S_A01.mpk", textFile ("abc") } });
    for (const char* path : { "S_A01.mpk", "A/S_A01.mpk", "deep/er/S_A01.mpk" })
    {
        std::uint32_t size = 0;
        EXPECT_NE (instrument.builder.findArchiveFile (path, size), nullptr) << path;
        EXPECT_EQ (size, 3u);
    }
    std::uint32_t size = 0;
    // A trailing slash leaves an empty last part, which names no file.
    EXPECT_EQ (instrument.builder.findArchiveFile ("S_A01.mpk/", size), nullptr);
}

TEST (InstrumentBuilder, GetFileDataReadsAWholeFileFromDisk)
{
    Instrument instrument;
    const auto file = juce::File::createTempFile (".bin");
    ASSERT_TRUE (file.replaceWithText ("twelve bytes"));

    std::uint32_t size = 0;
    // getFileData returns an owning pointer to the file's bytes and sets size; after the file is
    // deleted it returns nullptr.
    const auto data = instrument.builder.getFileData (file.getFullPathName().toStdString(), size);
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (std::string ((const char*) data.get(), size), "twelve bytes");
    file.deleteFile();

    EXPECT_EQ (instrument.builder.getFileData (file.getFullPathName().toStdString(), size), nullptr);
}

TEST (InstrumentBuilder, EmbeddedArchiveBuildsTwelvePlayablePads)
{
    Instrument instrument;
    // An empty argument builds from the archive embedded in the program, giving pads on keys 0 to
    // 11.
    const auto result = instrument.builder.build ({});
    ASSERT_EQ (result.size(), 12u);

    for (int pad = 0; pad < 12; ++pad)
    {
        EXPECT_EQ (result[(size_t) pad].midiKey, pad);
        // Velocity 0 is not checked; every velocity from 1 to 127 must have at least one slot.
        for (int v = 1; v < 128; ++v)
            ASSERT_GT (instrument.sampler.keyMap[pad].slotCount[v], 0) << "pad " << pad << ", velocity " << v;

        // Each pad gets a fresh prepare before its note. Then 256 frames are rendered, and the
        // first 512 values of bus 0 must peak above 0.01.
        instrument.sampler.prepare (44100.0f);
        instrument.sampler.noteOn (pad, 100, 0);
        instrument.sampler.renderBlock (256);
        float peak = 0.0f;
        for (int k = 0; k < 512; ++k)
            peak = std::max (peak, std::abs (instrument.sampler.busBuffers[0][(size_t) k]));
        EXPECT_GT (peak, 0.01f) << "pad " << pad;
    }
}
