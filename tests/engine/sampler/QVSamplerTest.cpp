/*
 * Checks QVSampler as a whole. MIDI note-ons choose a pad and a velocity, the pad's settings set a
 * voice's level, rate, pan and sends, and renderBlock mixes the active voices into the bus and
 * send buffers. The pad settings also save to and load from a fixed-layout byte block.
 * LoadedSampler keeps sample files alive, assigns each one to a key's velocity range, and reads
 * results back from the sampler's buffers and its linked list of active voices. Most cases build a
 * fresh sampler so no voice or flag carries over.
 */
#include "engine/sampler/QVSampler.h"
#include "SamplerTestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>

using namespace SamplerTestFiles;

namespace
{
// One 16-bit step: a sample value v reaches the buses as v times this.
constexpr float unit = 1.0f / 32767.0f;

// A sampler with sample files it keeps alive for its sources.
struct LoadedSampler
{
    QVSampler sampler;
    // std::deque::push_back does not move existing elements, so bytes loaded earlier stay where
    // their sources were built from them.
    std::deque<Bytes> files;

    const SampleSource* load (Bytes file, int key, int low = 0, int high = 127)
    {
        files.push_back (std::move (file));
        const auto& bytes = files.back();
        // Files that start with 'R' and are longer than four bytes load as WAV; anything else
        // loads as packed. The source is then given velocities low to high of key.
        const SampleSource* source = bytes.size() > 4 && bytes[0] == 'R'
                                         ? sampler.addWavSample (bytes.data(), (std::int32_t) bytes.size())
                                         : sampler.addPackedSample (bytes.data(), (std::uint32_t) bytes.size());
        sampler.assignVelocityRange (key, source, low, high);
        return source;
    }

    void loadEveryPad (const Bytes& file)
    {
        for (int key = 0; key < 12; ++key)
            load (file, key);
    }

    // Bus buffers are interleaved stereo, so frame k sits at 2k and 2k + 1.
    float left (int frame, int bus = 0) const { return sampler.busBuffers[(size_t) bus][(size_t) (2 * frame)]; }
    float right (int frame, int bus = 0) const { return sampler.busBuffers[(size_t) bus][(size_t) (2 * frame + 1)]; }

    // Counts the voices by following nextActive from the head of the list.
    int activeVoiceCount() const
    {
        int count = 0;
        for (const PadVoice* v = sampler.getFirstActiveVoice(); v != nullptr; v = v->nextActive)
            ++count;
        return count;
    }

    // Returns the tail of the active list, where the steal test expects the restarted voice.
    const PadVoice* lastActiveVoice() const
    {
        const PadVoice* last = sampler.getFirstActiveVoice();
        while (last != nullptr && last->nextActive != nullptr)
            last = last->nextActive;
        return last;
    }
};

std::vector<float> leftOutput (LoadedSampler& s, int frames)
{
    // Renders one block and keeps only the left channel of bus 0.
    s.sampler.renderBlock (frames);
    std::vector<float> out;
    for (int k = 0; k < frames; ++k)
        out.push_back (s.left (k));
    return out;
}
} // namespace

TEST (QVSampler, NoteNumberModuloTwelveChoosesThePad)
{
    // The pad is the note mod 12: 71 = 5 × 12 + 11 gives pad 11, and 127 = 10 × 12 + 7 gives pad
    // 7.
    const std::pair<int, int> notes[] = { { 0, 0 }, { 12, 0 }, { 60, 0 }, { 120, 0 }, { 71, 11 }, { 127, 7 } };
    for (const auto& [note, pad] : notes)
    {
        LoadedSampler s;
        s.loadEveryPad (rampSample (50));
        s.sampler.handleMidiMessage (0x90, (std::uint8_t) note, 100, 0);

        for (int p = 0; p < 12; ++p)
            EXPECT_EQ (s.sampler.padTriggered[(size_t) p].exchange (0), p == pad ? 1 : 0) << "note " << note;
        ASSERT_NE (s.sampler.getFirstActiveVoice(), nullptr);
        EXPECT_EQ (s.sampler.getFirstActiveVoice()->pad, pad) << "note " << note;
    }
}

TEST (QVSampler, OnlyNoteOnsWithVelocityStartVoicesOnAnyChannel)
{
    struct Case
    {
        std::uint8_t status, data1, data2;
        bool starts;
    };
    // Status 0x9n is a note-on on channel n, and velocity 0 starts nothing. Note-off, controller
    // and pitch bend statuses start nothing either.
    const Case cases[] = {
        { 0x90, 60, 100, true },
        { 0x99, 60, 100, true },
        { 0x9f, 60, 1, true },
        { 0x90, 60, 0, false },
        { 0x80, 60, 100, false },
        { 0xb0, 60, 100, false },
        { 0xe0, 60, 100, false },
    };
    for (const auto& c : cases)
    {
        LoadedSampler s;
        s.loadEveryPad (rampSample (50));
        s.sampler.handleMidiMessage (c.status, c.data1, c.data2, 0);
        EXPECT_EQ (s.activeVoiceCount(), c.starts ? 1 : 0) << std::hex << (int) c.status << " " << (int) c.data2;
        EXPECT_EQ (s.sampler.padTriggered[0].load(), c.starts ? 1 : 0);
    }
}

TEST (QVSampler, LevelFollowsTheVelocityCurve)
{
    struct Case
    {
        int velocity;
        float dynamics, floor, gain;
        float level;
    };
    // The expected levels follow ((velocity / 127) ^ dynamics × (1 - floor) + floor) × gain, with
    // velocity held at 127 at most. Velocity 1 with floor 0.01 and gain 0.7 gives (0.00787 × 0.99
    // + 0.01) × 0.7 ≈ 0.0125.
    const Case cases[] = {
        { 1, 1.0f, 0.01f, 0.7f, (1.0f / 127.0f * 0.99f + 0.01f) * 0.7f },
        { 127, 1.0f, 0.01f, 0.7f, 0.7f },
        { 127, 3.5f, 0.01f, 0.5f, 0.5f },
        { 127, 8.0f, 0.2f, 1.3f, 1.3f },
        { 64, 2.0f, 0.0f, 1.0f, (64.0f / 127.0f) * (64.0f / 127.0f) },
        { 200, 4.0f, 0.01f, 0.6f, 0.6f },
    };
    for (const auto& c : cases)
    {
        LoadedSampler s;
        s.loadEveryPad (rampSample (50));
        s.sampler.padDynamics[3] = c.dynamics;
        s.sampler.padVelocityFloor[3] = c.floor;
        s.sampler.padGain[3] = c.gain;
        s.sampler.noteOn (3, c.velocity, 0);
        ASSERT_NE (s.sampler.getFirstActiveVoice(), nullptr);
        EXPECT_FLOAT_EQ (s.sampler.getFirstActiveVoice()->level, c.level) << "velocity " << c.velocity;
    }
}

TEST (QVSampler, RateFollowsSampleRateAndPitch)
{
    // The rate is pitch × 44100 / sample rate: 88200 Hz halves it, and 48000 Hz at pitch 1 gives
    // about 0.919.
    const std::tuple<float, float, float> cases[] = { { 88200.0f, 1.0f, 0.5f }, { 44100.0f, 1.5f, 1.5f }, { 48000.0f, 1.0f, 44100.0f / 48000.0f } };
    for (const auto& [rate, pitch, expected] : cases)
    {
        LoadedSampler s;
        s.loadEveryPad (rampSample (50));
        s.sampler.prepare (rate);
        s.sampler.padPitch[0] = pitch;
        s.sampler.noteOn (0, 100, 0);
        EXPECT_EQ (s.sampler.getFirstActiveVoice()->rate, expected);
    }
}

TEST (QVSampler, PanRuleTurnsTheFarSideDown)
{
    // The near side stays at 1 and the far side falls to 0 at a hard pan: pan 0.25 leaves the
    // right side at 0.5, and pan 0.75 leaves the left side at 0.5.
    const std::tuple<float, float, float> cases[] = {
        { 0.0f, 1.0f, 0.0f }, { 1.0f, 0.0f, 1.0f }, { 0.5f, 1.0f, 1.0f }, { 0.25f, 1.0f, 0.5f }, { 0.75f, 0.5f, 1.0f }
    };
    for (const auto& [pan, left, right] : cases)
    {
        const auto gains = QVSampler::panGainsFor (pan);
        EXPECT_EQ (gains.left, left) << pan;
        EXPECT_EQ (gains.right, right) << pan;
    }
}

TEST (QVSampler, PlayingVoiceFollowsPanChangesAndFeedsTheSends)
{
    LoadedSampler s;
    s.loadEveryPad (constantSample (1000, 16384));
    s.sampler.padRoomSend[0] = 0.5f;
    s.sampler.padReverbSend[0] = 2.0f;
    s.sampler.noteOn (0, 127, 0);
    const float level = s.sampler.getFirstActiveVoice()->level;
    // The constant sample's value as a float. At the default centre pan both gains are 1.
    const float x = 16384.0f * unit;

    s.sampler.renderBlock (8);
    EXPECT_EQ (s.left (3), x * level);
    EXPECT_EQ (s.right (3), x * level);
    // Sends take the panned and levelled signal times the pad's send amount, and an amount of 2 is
    // kept as it is.
    EXPECT_EQ (s.sampler.roomSendL[3], x * level * 0.5f);
    EXPECT_EQ (s.sampler.reverbSendR[3], x * level * 2.0f);

    // Changing the pad's gains while the voice plays shows in the next block, and the right room
    // send follows the silenced right side.
    s.sampler.padPanGains[0] = QVSampler::panGainsFor (0.0f);
    s.sampler.renderBlock (8);
    EXPECT_EQ (s.left (3), x * level);
    EXPECT_EQ (s.right (3), 0.0f);
    EXPECT_EQ (s.sampler.roomSendR[3], 0.0f);
}

TEST (QVSampler, NoteStartsAtItsOffsetInTheBlock)
{
    LoadedSampler s;
    s.loadEveryPad (constantSample (1000, 16384));
    // Offset 100 delays the start by 100 frames within this block.
    s.sampler.noteOn (0, 127, 100);
    const float level = s.sampler.getFirstActiveVoice()->level;

    const auto out = leftOutput (s, 512);
    for (int k = 0; k < 100; ++k)
        ASSERT_EQ (out[(size_t) k], 0.0f) << k;
    // At rate 1 the fraction is 0, so the first sounding frame carries the full value.
    EXPECT_EQ (out[100], 16384.0f * unit * level);
    EXPECT_EQ (out[511], 16384.0f * unit * level);
}

TEST (QVSampler, NoteBeyondTheBlockStartsInALaterBlock)
{
    LoadedSampler s;
    s.loadEveryPad (constantSample (1000, 16384));
    // Offset 70 is past the end of a 64-frame block, so the voice waits out the first block and
    // starts 6 frames into the second.
    s.sampler.noteOn (0, 127, 70);
    for (float v : leftOutput (s, 64))
        ASSERT_EQ (v, 0.0f);
    const auto out = leftOutput (s, 64);
    EXPECT_EQ (out[5], 0.0f);
    EXPECT_NE (out[6], 0.0f);
}

TEST (QVSampler, SampleOfHundredFramesSoundsForNinetyNineFramesAndLeavesTheList)
{
    LoadedSampler s;
    s.loadEveryPad (rampSample (100));
    // Gain 1 and floor 0 give velocity 127 a level of exactly 1, so the output equals the sample.
    s.sampler.padGain[0] = 1.0f;
    s.sampler.padVelocityFloor[0] = 0.0f;
    s.sampler.noteOn (0, 127, 0);

    const auto out = leftOutput (s, 512);
    // Output frame k carries k + 1 units. The 100-frame sample stops once its advanced position
    // reaches 99, which is after 99 frames.
    for (int k = 0; k < 99; ++k)
        ASSERT_EQ (out[(size_t) k], (float) (k + 1) * unit) << k;
    for (int k = 99; k < 512; ++k)
        ASSERT_EQ (out[(size_t) k], 0.0f) << k;
    // The ended voice is off the active list and no longer playing.
    EXPECT_EQ (s.sampler.getFirstActiveVoice(), nullptr);
    EXPECT_FALSE (s.sampler.getVoice (0).playing);
}

TEST (QVSampler, PackedAndPcmPathsInterpolateAtHalfRate)
{
    // Frames hold 1, 2, 3, ...; the packed path reads one frame behind its advanced position.
    const std::vector<std::int16_t> ramp { 1, 2, 3, 4, 5, 6 };
    struct Case
    {
        const char* what;
        Bytes file;
        std::vector<float> expected;
    };
    // At rate 0.5 the packed voice starts half-way into frame 0 against a silent frame -1, while
    // the PCM voice starts on frame 0 itself. Both go silent after ten frames.
    const Case cases[] = {
        { "packed", PackedSampleEncoder::encode (ramp, 1), { 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 0.0f } },
        { "pcm", wavFile (1, ramp), { 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 5.5f, 0.0f } },
    };
    for (const auto& c : cases)
    {
        LoadedSampler s;
        s.load (c.file, 0);
        // 88200 Hz makes the rate 0.5.
        s.sampler.prepare (88200.0f);
        s.sampler.padGain[0] = 1.0f;
        s.sampler.noteOn (0, 127, 0);
        const auto out = leftOutput (s, (int) c.expected.size());
        for (size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_FLOAT_EQ (out[k], c.expected[k] * unit) << c.what << " frame " << k;
    }
}

TEST (QVSampler, StereoPcmKeepsItsSidesAndShortPcmStaysSilent)
{
    LoadedSampler s;
    s.load (wavFile (2, { 100, -100, 200, -200, 300, -300 }), 0);
    s.load (wavFile (1, { 1000 }), 1);
    // A bare RIFF header holds no frames.
    s.load (riffHeader(), 2);
    s.sampler.padGain.fill (1.0f);

    s.sampler.noteOn (0, 127, 0);
    s.sampler.renderBlock (4);
    // Frame 1 of the three-frame file keeps each of its sides. Frame 2 is already silent, because
    // the voice stops one frame before the end.
    EXPECT_EQ (s.left (1), 200.0f * unit);
    EXPECT_EQ (s.right (1), -200.0f * unit);
    EXPECT_EQ (s.left (2), 0.0f);

    for (int note : { 1, 2 })
    {
        // Neither the one-frame file nor the empty one may leave an active voice or any sound
        // after the block.
        s.sampler.noteOn (note, 127, 0);
        for (float v : leftOutput (s, 4))
            EXPECT_EQ (v, 0.0f) << "note " << note;
        EXPECT_EQ (s.sampler.getFirstActiveVoice(), nullptr);
    }
}

TEST (QVSampler, AllVoicesBusyStealsTheVoiceBeforeTheCursor)
{
    LoadedSampler s;
    s.load (rampSample (10), 0);
    s.load (rampSample (5000), 1);
    const auto* stealer = s.load (rampSample (5000, 7), 2);

    // Five short notes take voices 0 .. 4 and end, leaving the cursor at 5.
    for (int i = 0; i < 5; ++i)
        s.sampler.noteOn (0, 100, 0);
    s.sampler.renderBlock (64);
    ASSERT_EQ (s.sampler.getNextVoice(), 5);

    // The cursor starts at 5 and wraps, so these 32 notes take voices 5 to 31 and then 0 to 4,
    // which leaves the cursor back at 5.
    for (int i = 0; i < 32; ++i)
        s.sampler.noteOn (1, 100, 0);
    ASSERT_EQ (s.activeVoiceCount(), 32);
    ASSERT_EQ (s.sampler.getNextVoice(), 5);
    s.sampler.renderBlock (16);

    // With every voice busy, the new note takes voice 4, the one just before the cursor, which
    // started last; the cursor stays at 5.
    s.sampler.noteOn (2, 100, 0);
    EXPECT_EQ (s.sampler.getNextVoice(), 5);
    EXPECT_EQ (s.activeVoiceCount(), 32);
    // The stolen voice restarts from position 0 with the new source and moves to the tail of the
    // active list.
    EXPECT_EQ (s.lastActiveVoice(), &s.sampler.getVoice (4));
    EXPECT_EQ (s.sampler.getVoice (4).source, stealer);
    EXPECT_EQ (s.sampler.getVoice (4).position, 0.0);
    // Every other voice keeps playing its pad 1 note.
    for (int v = 0; v < 32; ++v)
        if (v != 4)
        {
            EXPECT_TRUE (s.sampler.getVoice (v).playing) << v;
            EXPECT_EQ (s.sampler.getVoice (v).pad, 1) << v;
        }
}

TEST (QVSampler, NoteWithoutASampleFlagsThePadAndStartsNothing)
{
    LoadedSampler s;
    s.load (rampSample (50), 0, 100, 127);
    // Velocity 50 lies outside the 100 to 127 range given, so no source is found. The pad is still
    // flagged, and the voice cursor still moves on to 1.
    s.sampler.noteOn (0, 50, 0);
    EXPECT_EQ (s.sampler.padTriggered[0].load(), 1);
    EXPECT_EQ (s.activeVoiceCount(), 0);
    EXPECT_EQ (s.sampler.getNextVoice(), 1);

    // Pad 5 has no sample at any velocity.
    s.sampler.noteOn (5, 100, 0);
    EXPECT_EQ (s.sampler.padTriggered[5].load(), 1);
    EXPECT_EQ (s.activeVoiceCount(), 0);
}

TEST (QVSampler, PrepareFreesEveryVoiceAndClearsTheFlags)
{
    LoadedSampler s;
    s.loadEveryPad (rampSample (5000));
    for (int i = 0; i < 32; ++i)
        s.sampler.noteOn (i, 100, 0);
    s.sampler.renderBlock (32);

    // Besides setting the rate, prepare stops all 32 voices mid-sample and clears every pad flag.
    s.sampler.prepare (48000.0f);
    EXPECT_EQ (s.sampler.sampleRate, 48000.0f);
    EXPECT_EQ (s.activeVoiceCount(), 0);
    for (int p = 0; p < QVSampler::numPads; ++p)
        EXPECT_EQ (s.sampler.padTriggered[(size_t) p].load(), 0);
    for (int v = 0; v < 32; ++v)
        EXPECT_FALSE (s.sampler.getVoice (v).playing);

    // All 32 voices can be started again after prepare, and each of them sounds.
    for (int i = 0; i < 32; ++i)
        s.sampler.noteOn (0, 100, 0);
    EXPECT_EQ (s.activeVoiceCount(), 32);
    for (float v : leftOutput (s, 16))
        EXPECT_NE (v, 0.0f);
}

TEST (QVSampler, PadBusChoosesTheBufferAndUnknownBusesMixIntoBusZero)
{
    // Bus values 0, 2 and 3 choose that buffer, while 4, -1 and a huge value mix into bus 0. The
    // room send is fed whatever the bus.
    const std::pair<int, int> cases[] = { { 0, 0 }, { 2, 2 }, { 3, 3 }, { 4, 0 }, { -1, 0 }, { 1000000, 0 } };
    for (const auto& [stored, heard] : cases)
    {
        LoadedSampler s;
        s.loadEveryPad (constantSample (100, 9000));
        s.sampler.padRoomSend[0] = 1.0f;
        s.sampler.padBus[0] = stored;
        s.sampler.noteOn (0, 127, 0);
        s.sampler.renderBlock (4);
        for (int bus = 0; bus < QVSampler::numBuses; ++bus)
            EXPECT_EQ (s.left (1, bus) != 0.0f, bus == heard) << "stored bus " << stored << ", bus " << bus;
        EXPECT_NE (s.sampler.roomSendL[1], 0.0f);
    }
}

TEST (QVSampler, PadStateRoundTripsEveryArray)
{
    QVSampler source;
    for (int p = 0; p < QVSampler::numPads; ++p)
    {
        // Every row gets values inside the range setPadState keeps, so the round trip must return
        // them unchanged: gain runs from 0.1 to 1, dynamics from 1 to 8, and pitch from 0.5 to
        // 1.5.
        const float x = (float) p / 127.0f;
        source.padBus[(size_t) p] = p % 4;
        source.padPan[(size_t) p] = x;
        // The gains are compared after restoring as well, so they are set here from the same pan.
        source.padPanGains[(size_t) p] = QVSampler::panGainsFor (x);
        source.padGain[(size_t) p] = 0.1f + 0.9f * x;
        source.padDynamics[(size_t) p] = 1.0f + 7.0f * x;
        source.padPitch[(size_t) p] = 0.5f + x;
        source.padVelocityFloor[(size_t) p] = 0.02f * x;
        source.padRoomSend[(size_t) p] = 2.0f * x;
        source.padReverbSend[(size_t) p] = 1.5f * x;
        // The reserved row keeps any finite value, negative ones included.
        source.padReserved[(size_t) p] = -x;
    }

    std::int32_t size = 0;
    const std::uint8_t* state = source.getPadState (size);
    // Nine rows of 128 four-byte values: 9 × 128 × 4 = 4608 bytes.
    ASSERT_EQ (size, 4608);
    const Bytes block (state, state + size);

    QVSampler restored;
    // setPadState reports 4608, the size of the block it read.
    EXPECT_EQ (restored.setPadState (block.data()), 4608);
    for (int p = 0; p < QVSampler::numPads; ++p)
    {
        const auto i = (size_t) p;
        EXPECT_EQ (restored.padBus[i], source.padBus[i]);
        EXPECT_EQ (restored.padPan[i], source.padPan[i]);
        EXPECT_EQ (restored.padPanGains[i].left, source.padPanGains[i].left);
        EXPECT_EQ (restored.padPanGains[i].right, source.padPanGains[i].right);
        EXPECT_EQ (restored.padGain[i], source.padGain[i]);
        EXPECT_EQ (restored.padDynamics[i], source.padDynamics[i]);
        EXPECT_EQ (restored.padPitch[i], source.padPitch[i]);
        EXPECT_EQ (restored.padVelocityFloor[i], source.padVelocityFloor[i]);
        EXPECT_EQ (restored.padRoomSend[i], source.padRoomSend[i]);
        EXPECT_EQ (restored.padReverbSend[i], source.padReverbSend[i]);
        EXPECT_EQ (restored.padReserved[i], source.padReserved[i]);
    }

    std::int32_t againSize = 0;
    const std::uint8_t* again = restored.getPadState (againSize);
    // Saving the restored sampler must reproduce the block byte for byte.
    EXPECT_EQ (Bytes (again, again + againSize), block);
}

TEST (QVSampler, PadStateIsNineLittleEndianArraysOf128)
{
    QVSampler sampler;
    sampler.padBus[3] = 2;
    sampler.padPan[3] = 0.25f;
    sampler.padReserved[127] = 1.5f;
    std::int32_t size = 0;
    const std::uint8_t* state = sampler.getPadState (size);

    // Bus is the first row, at four bytes per pad, so pad 3 starts at byte 12 with its low byte
    // first.
    EXPECT_EQ (state[12], 2);
    EXPECT_EQ (state[13], 0);
    std::uint32_t panBits = 0;
    for (int b = 0; b < 4; ++b)
        panBits |= (std::uint32_t) state[512 + 12 + b] << (8 * b);
    // 0x3e800000 is the IEEE-754 single-precision pattern of 0.25, read little-endian from the pan
    // row at 512 + 12.
    EXPECT_EQ (panBits, 0x3e800000u);
    std::uint32_t reservedBits = 0;
    for (int b = 0; b < 4; ++b)
        reservedBits |= (std::uint32_t) state[4096 + 4 * 127 + b] << (8 * b);
    // The reserved row starts at 4096, and 0x3fc00000 is the pattern of 1.5.
    EXPECT_EQ (reservedBits, 0x3fc00000u);
}

TEST (QVSampler, NonFiniteStoredPadValuesTakeTheirRowDefaults)
{
    QVSampler source;
    std::int32_t size = 0;
    const std::uint8_t* state = source.getPadState (size);
    std::vector<std::uint8_t> block (state, state + size);

    auto storeFloat = [&block] (int offset, float value) { std::memcpy (block.data() + offset, &value, sizeof (value)); };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    storeFloat (512 + 4 * 1, nan);    // pan of pad 1
    storeFloat (1024 + 4 * 2, inf);   // gain of pad 2
    storeFloat (2560 + 4 * 3, -inf);  // velocity floor of pad 3
    storeFloat (3584 + 4 * 4, nan);   // reverb send of pad 4
    storeFloat (1536 + 4 * 5, 2.5f);  // a finite value is taken as it is

    QVSampler sampler;
    sampler.setPadState (block.data());
    // A non-finite pan restores to the centre, 0.5, and the gains match that pan.
    EXPECT_EQ (sampler.padPan[1], 0.5f);
    EXPECT_EQ (sampler.padPanGains[1].left, 1.0f);
    EXPECT_EQ (sampler.padPanGains[1].right, 1.0f);
    // These defaults, 0.7, 0.01 and 0, are those of a new sampler.
    EXPECT_EQ (sampler.padGain[2], 0.7f);
    EXPECT_EQ (sampler.padVelocityFloor[3], 0.01f);
    EXPECT_EQ (sampler.padReverbSend[4], 0.0f);
    EXPECT_EQ (sampler.padDynamics[5], 2.5f);
}

namespace
{
// A float row of the PadSettings block: its byte offset, the sampler's array and the range
// and default its values mean.
struct StoredRow
{
    const char* name;
    int offset;
    // Points to the sampler's array for this row, so one table drives the checks of every float
    // row.
    std::array<float, QVSampler::numPads> QVSampler::*values;
    float lowest, highest, defaultValue;
};

constexpr float largest = std::numeric_limits<float>::max();

// The seven float rows that setPadState limits. Bus is not a float row and reserved keeps any
// finite value, so neither is listed.
const StoredRow boundedRows[] = {
    { "pan", 512, &QVSampler::padPan, 0.0f, 1.0f, 0.5f },
    { "gain", 1024, &QVSampler::padGain, 0.0f, 1.0f, 0.7f },
    { "dynamics", 1536, &QVSampler::padDynamics, 1.0f, 8.0f, 1.0f },
    { "pitch", 2048, &QVSampler::padPitch, 0.5f, 1.5f, 1.0f },
    { "velocity floor", 2560, &QVSampler::padVelocityFloor, 0.0f, 1.0f, 0.01f },
    { "room send", 3072, &QVSampler::padRoomSend, 0.0f, 2.0f, 0.0f },
    { "reverb send", 3584, &QVSampler::padReverbSend, 0.0f, 2.0f, 0.0f },
};

// Stored values that no row can mean, and some it can.
const float extremeValues[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(), largest, -largest, 3.0e38f,
                                std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
                                -0.0f, 1.0e-30f };

// Compares floats by their bit pattern so that +0 and -0 differ.
std::uint32_t bitsOf (float value)
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

Bytes padStateOf (QVSampler& sampler)
{
    std::int32_t size = 0;
    const std::uint8_t* state = sampler.getPadState (size);
    return Bytes (state, state + size);
}

void storeFloat (Bytes& block, int offset, float value)
{
    std::memcpy (block.data() + offset, &value, sizeof (value));
}
} // namespace

TEST (QVSampler, StoredPadValuesStayInsideTheRangeTheirRowMeans)
{
    const float below = -largest;
    for (const auto& row : boundedRows)
    {
        // Floats just outside and just inside each bound check that the limit is exact.
        const float justBelowLowest = std::nextafter (row.lowest, below);
        const float justAboveHighest = std::nextafter (row.highest, largest);
        const float justAboveLowest = std::nextafter (row.lowest, largest);
        const float justBelowHighest = std::nextafter (row.highest, below);
        const float smallest = std::numeric_limits<float>::denorm_min();
        // (stored, restored); values inside the range come back bit for bit.
        const std::pair<float, float> cases[] = {
            { std::numeric_limits<float>::quiet_NaN(), row.defaultValue },
            { std::numeric_limits<float>::infinity(), row.defaultValue },
            { -std::numeric_limits<float>::infinity(), row.defaultValue },
            { largest, row.highest },
            { -largest, row.lowest },
            { 3.0e38f, row.highest },
            { justBelowLowest, row.lowest },
            { justAboveHighest, row.highest },
            { row.lowest, row.lowest },
            { row.highest, row.highest },
            { justAboveLowest, justAboveLowest },
            { justBelowHighest, justBelowHighest },
            { smallest, row.lowest > 0.0f ? row.lowest : smallest },
            { -smallest, row.lowest },
        };

        for (const auto& [stored, restored] : cases)
        {
            QVSampler source;
            auto block = padStateOf (source);
            // Only pad 7 of the row is changed. Pad 6 is checked as well, so the restore must not
            // spill into the neighbouring slot.
            storeFloat (block, row.offset + 4 * 7, stored);

            QVSampler sampler;
            sampler.setPadState (block.data());
            // Non-finite values take the default, and finite values beyond a bound are clamped to
            // it. denorm_min is kept only where the range starts at 0; -denorm_min rises to the
            // lowest bound, which for 0 means the bits of +0.
            EXPECT_EQ (bitsOf ((sampler.*row.values)[7]), bitsOf (restored)) << row.name << " stored as " << stored;
            EXPECT_EQ (bitsOf ((sampler.*row.values)[6]), bitsOf ((source.*row.values)[6])) << row.name;
        }
    }
}

TEST (QVSampler, ReservedRowKeepsEveryFiniteValue)
{
    // Even -0.0 must come back with its sign bit set.
    for (float stored : { largest, -largest, 123.5f, -0.0f })
    {
        QVSampler source;
        auto block = padStateOf (source);
        storeFloat (block, 4096 + 4 * 2, stored);
        QVSampler sampler;
        sampler.setPadState (block.data());
        EXPECT_EQ (bitsOf (sampler.padReserved[2]), bitsOf (stored)) << stored;
    }
}

TEST (QVSampler, EveryPadPlaysBoundedAudioWhateverItsStoredValues)
{
    for (float stored : extremeValues)
    {
        LoadedSampler s;
        s.loadEveryPad (constantSample (100, 30000));
        auto block = padStateOf (s.sampler);
        // Every bounded row of every pad holds the same value, so pan, gain, dynamics, pitch,
        // velocity floor and both sends are extreme at once.
        for (const auto& row : boundedRows)
            for (int pad = 0; pad < QVSampler::numPads; ++pad)
                storeFloat (block, row.offset + 4 * pad, stored);
        s.sampler.setPadState (block.data());

        for (int pad = 0; pad < 12; ++pad)
            for (int velocity : { 1, 64, 127 })
            {
                // prepare stops the previous note's voice before the next note starts.
                s.sampler.prepare (44100.0f);
                s.sampler.noteOn (pad, velocity, 0);
                s.sampler.renderBlock (64);
                // One voice at most at full level, panned at most to full level, sent at most twice.
                bool bounded = true;
                for (int k = 0; k < 64; ++k)
                {
                    // The sample peaks at 30000 / 32767, below 1, so the bus stays within 1 only
                    // if both level and pan gains are at most 1. The sends stay within 2 only if
                    // the send amounts are at most 2.
                    bounded = bounded && std::abs (s.left (k)) <= 1.0f && std::abs (s.right (k)) <= 1.0f;
                    for (const float* send : { s.sampler.roomSendL.get(), s.sampler.roomSendR.get(),
                                               s.sampler.reverbSendL.get(), s.sampler.reverbSendR.get() })
                        bounded = bounded && std::abs (send[k]) <= 2.0f;
                }
                EXPECT_TRUE (bounded) << "stored " << stored << ", pad " << pad << ", velocity " << velocity;
            }
    }
}

TEST (QVSampler, NewSamplerHoldsTheDefaultPadSettings)
{
    QVSampler sampler;
    EXPECT_EQ (sampler.sampleRate, 44100.0f);
    EXPECT_EQ (sampler.padBus[5], 0);
    EXPECT_EQ (sampler.padPan[5], 0.5f);
    EXPECT_EQ (sampler.padGain[5], 0.7f);
    EXPECT_EQ (sampler.padDynamics[5], 1.0f);
    EXPECT_EQ (sampler.padPitch[5], 1.0f);
    EXPECT_EQ (sampler.padVelocityFloor[5], 0.01f);
    EXPECT_EQ (sampler.padRoomSend[5], 0.0f);
    EXPECT_EQ (sampler.padReverbSend[5], 0.0f);
    // Reserved defaults to 1, unlike both sends, which default to 0.
    EXPECT_EQ (sampler.padReserved[5], 1.0f);
    EXPECT_EQ (sampler.padPanGains[5].left, 1.0f);
    EXPECT_EQ (sampler.padPanGains[5].right, 1.0f);
    EXPECT_EQ (sampler.padTriggered[5].load(), 0);
}

TEST (QVSampler, RatesThatNoSampleCanFollowLeaveSilence)
{
    const float inf = std::numeric_limits<float>::infinity();
    // (sample rate, pitch): rates that are not positive, not a number, or beyond any sample.
    const std::pair<float, float> cases[] = { { 44100.0f, -1.0f }, { 44100.0f, -1.0e9f }, { 44100.0f, std::nanf ("") },
                                              { 44100.0f, -1.0e30f }, { 44100.0f, -inf }, { 44100.0f, 0.0f },
                                              { 44100.0f, 1.0e30f }, { 44100.0f, inf }, { 0.0f, 1.0f },
                                              { std::nanf (""), 1.0f }, { -44100.0f, 1.0f }, { 1.0e-30f, 1.0f } };
    // Pitch is set directly, outside setPadState's limits, so extreme values reach the rate: pitch
    // 1e30 gives a rate of 1e30, and a sample rate of 1e-30 Hz gives about 4.4e34.
    for (const auto& [rate, pitch] : cases)
    {
        LoadedSampler s;
        s.loadEveryPad (constantSample (100, 9000));
        s.sampler.prepare (rate);
        s.sampler.padPitch[0] = pitch;
        s.sampler.noteOn (0, 127, 0);
        for (float v : leftOutput (s, 8))
            EXPECT_EQ (v, 0.0f) << rate << " Hz, pitch " << pitch;
        // No voice may remain active after the block at any of these rates.
        EXPECT_EQ (s.sampler.getFirstActiveVoice(), nullptr) << rate << " Hz, pitch " << pitch;
    }
}
