/*
 * Decodes each room's embedded impulse-response WAV with JUCE and checks it, one test instance per
 * room index from 0 to numRooms: header format and length, a peak near -1 dB that dies away to
 * silence, no DC and decorrelated channel tails, and a clean stereo load into
 * juce::dsp::Convolution. decodeRoom is shared by these checks and by the final test, which ranks
 * the rooms by how fast their energy decays. A missing or unreadable resource leaves an empty
 * DecodedRoom, so the format test fails on its channel count.
 */
#include "engine/ReverbSettingTable.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace
{
// Every room's response is expected at this rate; the convolution is prepared at it, and the
// millisecond windows below become frames through it.
constexpr double roomSampleRate = 44100.0;

struct RoomFormat
{
    int bitsPerSample;
    int frames;
};

// By room index: home office, kitchen, living room, hallway, closet.
constexpr RoomFormat roomFormats[ReverbSettingTable::numRooms] = {
    { 24, 17064 }, { 16, 12352 }, { 16, 20384 }, { 16, 10792 }, { 24, 12874 },
};

// What decodeRoom read from one response: channel count, rate and bit depth from the WAV header,
// and every frame as floats. All fields stay zero and the buffer empty when the resource is
// missing or not a readable WAV.
struct DecodedRoom
{
    int channels = 0;
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    juce::AudioBuffer<float> samples;

    int frames() const { return samples.getNumSamples(); }
};

DecodedRoom decodeRoom (int room)
{
    int size = 0;
    // Looks the resource up by the name roomImpulseResources gives for this index; size receives
    // its byte count.
    const char* data = findEmbeddedResource (roomImpulseResources[(size_t) room], size);
    DecodedRoom decoded;
    if (data == nullptr)
        return decoded;

    juce::WavAudioFormat wav;
    // The stream reads straight from the embedded bytes without copying them, and passing true
    // hands the stream to the reader, which deletes it.
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (data, (size_t) size, false), true));
    if (reader == nullptr)
        return decoded;

    decoded.channels = (int) reader->numChannels;
    decoded.sampleRate = reader->sampleRate;
    decoded.bitsPerSample = (int) reader->bitsPerSample;
    decoded.samples.setSize (decoded.channels, (int) reader->lengthInSamples);
    reader->read (&decoded.samples, 0, (int) reader->lengthInSamples, 0, true, true);
    return decoded;
}

// Largest absolute sample over count frames from start, taken across every channel; 0 for a buffer
// with no channels.
float peakOf (const juce::AudioBuffer<float>& buffer, int start, int count)
{
    float peak = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        peak = std::max (peak, buffer.getMagnitude (ch, start, count));
    return peak;
}

// Seconds until the backward-integrated energy of both channels falls 20 dB.
double energyDecayTime (const DecodedRoom& room)
{
    // remaining[i] holds the energy of frames i to the end, summed over channels; the extra last
    // entry is the zero the backward sum starts from, so remaining[0] is the total energy.
    std::vector<double> remaining ((size_t) room.frames() + 1, 0.0);
    for (int i = room.frames() - 1; i >= 0; --i)
    {
        double energy = 0.0;
        for (int ch = 0; ch < room.channels; ++ch)
            energy += (double) room.samples.getSample (ch, i) * room.samples.getSample (ch, i);
        remaining[(size_t) i] = remaining[(size_t) i + 1] + energy;
    }

    // A 20 dB fall in energy is a factor of 100, hence 0.01; a first frame of 4410 at 44100 Hz
    // gives 0.1 s. If the energy never falls that far, the whole length is returned.
    for (int i = 0; i < room.frames(); ++i)
        if (remaining[(size_t) i] < 0.01 * remaining[0])
            return i / room.sampleRate;
    return room.frames() / room.sampleRate;
}

// Normalised correlation at zero lag without removing the means: 1 for identical shapes, -1 for
// inverted ones, near 0 for independent noise.
double correlation (const float* a, const float* b, int count)
{
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (int i = 0; i < count; ++i)
    {
        ab += (double) a[i] * b[i];
        aa += (double) a[i] * a[i];
        bb += (double) b[i] * b[i];
    }
    return ab / std::sqrt (aa * bb);
}

class RoomImpulseResponses : public ::testing::TestWithParam<int>
{
};
} // namespace

// A failed decode leaves channels at 0, so this test reports it as a wrong channel count.
TEST_P (RoomImpulseResponses, AreStereoWavesOfTheirFormatAndLength)
{
    const auto room = decodeRoom (GetParam());
    EXPECT_EQ (room.channels, 2);
    EXPECT_EQ (room.sampleRate, roomSampleRate);
    EXPECT_EQ (room.bitsPerSample, roomFormats[GetParam()].bitsPerSample);
    EXPECT_EQ (room.frames(), roomFormats[GetParam()].frames);
}

TEST_P (RoomImpulseResponses, PeakNearMinusOneDecibelAndDieAwayToSilence)
{
    const auto room = decodeRoom (GetParam());
    // Stops before the level checks when decoding failed, since those read both channels.
    ASSERT_EQ (room.channels, 2);

    const float peak = peakOf (room.samples, 0, room.frames());
    // -1 dB is a gain of about 0.891; the 0.1 dB tolerance admits roughly 0.881 to 0.902.
    EXPECT_NEAR (juce::Decibels::gainToDecibels (peak), -1.0f, 0.1f);

    // Starts with the direct sound, not with silence.
    EXPECT_GT (peakOf (room.samples, 0, 64), 0.5f * peak);

    // 441 frames at 44100 Hz.
    const int lastTenMilliseconds = (int) (0.01 * roomSampleRate);
    // 0.001 of the peak is 60 dB down in amplitude.
    const float tailPeak = peakOf (room.samples, room.frames() - lastTenMilliseconds, lastTenMilliseconds);
    EXPECT_LT (tailPeak, 0.001f * peak) << "the last 10 ms are not 60 dB down";
}

TEST_P (RoomImpulseResponses, HaveNoDcAndDecorrelatedTails)
{
    const auto room = decodeRoom (GetParam());
    ASSERT_EQ (room.channels, 2);

    const float peak = peakOf (room.samples, 0, room.frames());
    for (int ch = 0; ch < 2; ++ch)
    {
        double sum = 0.0;
        for (int i = 0; i < room.frames(); ++i)
            sum += room.samples.getSample (ch, i);
        // Each channel's mean must stay below 1e-4 of the peak, which is 80 dB down.
        EXPECT_LT (std::abs (sum / room.frames()), 1.0e-4 * peak) << "channel " << ch;
    }

    // Past the early reflections the two channels are independent diffuse noise.
    const int tailStart = (int) (0.05 * roomSampleRate);
    // The window runs from 50 ms (2205 frames) to the middle of the file; for the 17064-frame
    // first room that is 8532 - 2205 = 6327 frames.
    const int tailFrames = room.frames() / 2 - tailStart;
    EXPECT_LT (std::abs (correlation (room.samples.getReadPointer (0, tailStart),
                                      room.samples.getReadPointer (1, tailStart), tailFrames)),
               0.5);
}

TEST_P (RoomImpulseResponses, LoadIntoAConvolution)
{
    int size = 0;
    const char* data = findEmbeddedResource (roomImpulseResources[(size_t) GetParam()], size);
    ASSERT_NE (data, nullptr);

    juce::dsp::Convolution convolution;
    // Stereo::yes keeps both channels, and Trim::no keeps the full length, so the loaded size can
    // be compared with the table.
    convolution.loadImpulseResponse (data, (size_t) size, juce::dsp::Convolution::Stereo::yes,
                                     juce::dsp::Convolution::Trim::no, 0, juce::dsp::Convolution::Normalise::yes);
    // Preparing finishes loading the response handed over last.
    convolution.prepare ({ roomSampleRate, 512, 2 });
    EXPECT_EQ (convolution.getCurrentIRSize(), roomFormats[GetParam()].frames);

    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    // A unit impulse on both channels at the block's start makes the output the response itself,
    // scaled by the normalisation.
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    juce::dsp::AudioBlock<float> block (buffer);
    convolution.process (juce::dsp::ProcessContextReplacing<float> (block));

    EXPECT_GT (peakOf (buffer, 0, 512), 0.0f);
    EXPECT_TRUE (std::isfinite (peakOf (buffer, 0, 512)));
    EXPECT_NE (buffer.getSample (0, 100), buffer.getSample (1, 100)) << "the response was not loaded as stereo";
}

INSTANTIATE_TEST_SUITE_P (EveryRoom, RoomImpulseResponses, ::testing::Range (0, ReverbSettingTable::numRooms),
                          [] (const auto& info) { return std::string (roomImpulseResources[(size_t) info.param]); });

TEST (RoomImpulseResponseSet, TheClosetDiesAwayFirstAndTheLivingRoomLast)
{
    // Indices follow the room order listed above roomFormats.
    constexpr int livingRoom = 2, closet = 4;
    double decayTimes[ReverbSettingTable::numRooms];
    // Every room is decoded and timed first, so each comparison below reads the same stored times.
    for (int room = 0; room < ReverbSettingTable::numRooms; ++room)
        decayTimes[room] = energyDecayTime (decodeRoom (room));

    for (int room = 0; room < ReverbSettingTable::numRooms; ++room)
    {
        if (room != closet)
        {
            // The room's display name is streamed so a failed comparison says which room broke the
            // order.
            EXPECT_LT (decayTimes[closet], decayTimes[room]) << roomDisplayNames[(size_t) room];
        }
        if (room != livingRoom)
        {
            EXPECT_GT (decayTimes[livingRoom], decayTimes[room]) << roomDisplayNames[(size_t) room];
        }
    }
}
