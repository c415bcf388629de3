/*
 * Checks RoomConvolution against juce::dsp::Convolution references that load the same embedded
 * impulse response, the one at index longestRoom. Each signal is noise bursts separated by
 * silence, and processInHostBlocks cuts it into host blocks. One reference is a non-uniform
 * convolution fed in partition-sized slices, and it must match the room bit for bit, even across
 * spans where the room goes idle. The other is a uniform convolution prepared for the host block,
 * and it must match within -100 dB of the peak. A third test checks that an unprepared room passes
 * its input through, and that a reset room behaves like a freshly prepared one.
 */
#include "engine/ReverbSettingTable.h"
#include "engine/RoomConvolution.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace
{
// Index into roomImpulseResources shared by every test in this file.
constexpr int longestRoom = 2;

struct RoomResponse
{
    const char* data = nullptr;
    int size = 0;
};

// findEmbeddedResource fills response.size and returns the data pointer; the first test asserts
// that pointer is non-null.
RoomResponse longestResponse()
{
    RoomResponse response;
    response.data = findEmbeddedResource (roomImpulseResources[longestRoom], response.size);
    return response;
}

// Stereo noise in bursts, with silences between them long enough for the room to go idle.
juce::AudioBuffer<float> burstsWithSilences (int burstFrames, int silenceFrames, int numBursts)
{
    // Length is numBursts × (burstFrames + silenceFrames), e.g. 3 × (3000 + 48000) = 153000
    // frames, with each burst at the start of its period and the rest cleared to zero.
    juce::AudioBuffer<float> signal (2, numBursts * (burstFrames + silenceFrames));
    signal.clear();
    // Fixed seed, so every run and both copies of a signal carry identical noise; the channels
    // draw in turn, so left and right differ.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    for (int burst = 0; burst < numBursts; ++burst)
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < burstFrames; ++i)
                signal.setSample (c, burst * (burstFrames + silenceFrames) + i, noise (random));
    return signal;
}

// Runs a signal through in host blocks of the given size, the reference as the room feeds it.
void processInHostBlocks (juce::AudioBuffer<float>& signal, int hostBlock,
                          const std::function<void (float*, float*, int)>& process)
{
    for (int start = 0; start < signal.getNumSamples(); start += hostBlock)
    {
        // The last host block may be short: 153000 frames in blocks of 2500 end with a block of
        // 500.
        const int length = juce::jmin (hostBlock, signal.getNumSamples() - start);
        process (signal.getWritePointer (0, start), signal.getWritePointer (1, start), length);
    }
}

// Splits one host block into slices of at most sliceLimit frames, because the reference was
// prepared with that as its maximum block size; both channels are processed in place.
void convolveInSlices (juce::dsp::Convolution& convolution, float* left, float* right, int numFrames, int sliceLimit)
{
    for (int start = 0; start < numFrames; start += sliceLimit)
    {
        float* channels[] = { left + start, right + start };
        juce::dsp::AudioBlock<float> block (channels, 2, (size_t) juce::jmin (sliceLimit, numFrames - start));
        convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
}

void loadResponse (juce::dsp::Convolution& convolution, const RoomResponse& response)
{
    // Stereo, untrimmed and normalised; the comparisons only hold if the reference loads the
    // response the same way the room does.
    convolution.loadImpulseResponse (response.data, (size_t) response.size, juce::dsp::Convolution::Stereo::yes,
                                     juce::dsp::Convolution::Trim::no, 0, juce::dsp::Convolution::Normalise::yes);
}

// Loads the response first and then prepares the room at the given rate.
std::unique_ptr<RoomConvolution> preparedRoom (const RoomResponse& response, double sampleRate)
{
    auto room = std::make_unique<RoomConvolution>();
    room->loadImpulseResponse (response.data, (size_t) response.size);
    room->prepare (sampleRate);
    return room;
}
} // namespace

// Resting while silent must not change a single bit: the room is compared with the same
// convolution run without a pause, for host blocks that do and do not line up with its slices.
TEST (RoomConvolution, IdlingThroughSilenceLeavesTheOutputBitForBitUnchanged)
{
    const auto response = longestResponse();
    ASSERT_NE (response.data, nullptr);
    // 48000 frames, over a second at 44.1 kHz, between bursts, so the room has time to go idle.
    const int silence = 48000;

    // Sizes from a single frame to thousands, so host block boundaries fall at varied positions
    // against the room's partitions.
    for (const int hostBlock : { 1, 7, 128, 300, 2500 })
    {
        auto room = preparedRoom (response, 44100.0);
        // Non-uniform partitioning with headFrames as its head, prepared with partitionFrames as
        // its maximum block: the reference uses the room's own constants.
        juce::dsp::Convolution reference { juce::dsp::Convolution::NonUniform { RoomConvolution::headFrames } };
        loadResponse (reference, response);
        reference.prepare ({ 44100.0, (juce::uint32) RoomConvolution::partitionFrames, 2 });

        auto viaRoom = burstsWithSilences (3000, silence, 3);
        // Copied before processing, so both paths receive the same input.
        auto viaReference = viaRoom;
        bool wentIdle = false;
        processInHostBlocks (viaRoom, hostBlock, [&] (float* left, float* right, int length)
        {
            room->process (left, right, length);
            // Latches once the room reports idle after any host block.
            wentIdle = wentIdle || room->isIdle();
        });
        processInHostBlocks (viaReference, hostBlock, [&] (float* left, float* right, int length)
        {
            // The reference always gets slices of partitionFrames, whatever the host block.
            convolveInSlices (reference, left, right, length, RoomConvolution::partitionFrames);
        });

        EXPECT_TRUE (wentIdle) << hostBlock;
        // Rules out two equal but silent outputs: channel 0 must carry sound in its first 20000
        // frames.
        EXPECT_GT (viaRoom.getMagnitude (0, 0, 20000), 0.01f) << hostBlock;
        // ASSERT_EQ on floats demands exact equality and stops at the first differing frame.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < viaRoom.getNumSamples(); ++i)
                ASSERT_EQ (viaRoom.getSample (c, i), viaReference.getSample (c, i)) << hostBlock << " frame " << i;
    }
}

// Whatever block the host sends, the room sounds like one convolution prepared for exactly that
// block: no latency, no seams between slices, and no difference above -100 dB.
TEST (RoomConvolution, MatchesAConvolutionPreparedForTheHostBlockWithoutLatency)
{
    const auto response = longestResponse();
    struct Case
    {
        double sampleRate;
        int hostBlock;
    };
    // Blocks from 5 frames up to 16384, plus one case at 96 kHz.
    for (const auto& c : { Case { 44100.0, 5 }, Case { 44100.0, 100 }, Case { 44100.0, 512 }, Case { 96000.0, 128 },
                           Case { 44100.0, 16384 } })
    {
        auto room = preparedRoom (response, c.sampleRate);
        // Default uniform convolution, prepared below for exactly the host block.
        juce::dsp::Convolution reference;
        loadResponse (reference, response);
        reference.prepare ({ c.sampleRate, (juce::uint32) c.hostBlock, 2 });

        auto viaRoom = burstsWithSilences (6000, 30000, 2);
        auto viaReference = viaRoom;
        processInHostBlocks (viaRoom, c.hostBlock, [&] (float* left, float* right, int length)
        {
            room->process (left, right, length);
        });
        processInHostBlocks (viaReference, c.hostBlock, [&] (float* left, float* right, int length)
        {
            // The slice limit equals the host block, so each host block is processed in one call.
            convolveInSlices (reference, left, right, length, c.hostBlock);
        });

        float largestDifference = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < viaRoom.getNumSamples(); ++i)
                largestDifference = std::max (largestDifference, std::abs (viaRoom.getSample (ch, i) - viaReference.getSample (ch, i)));
        // The error is taken relative to the largest magnitude across both channels of the
        // reference output.
        const float peak = viaReference.getMagnitude (0, viaReference.getNumSamples());
        // gainToDecibels floors at -300 dB, so a zero difference passes; a difference of exactly
        // 1e-5 of the peak is -100 dB and fails the strict less-than.
        EXPECT_LT (juce::Decibels::gainToDecibels (largestDifference / peak, -300.0f), -100.0f)
            << c.sampleRate << " / " << c.hostBlock;
    }
}

// An unprepared room must leave its input untouched, and after reset a played room must produce
// exactly what a fresh one does.
TEST (RoomConvolution, BeforePrepareTheSendPassesThroughAndAfterResetTheTailIsGone)
{
    const auto response = longestResponse();
    RoomConvolution unprepared;
    unprepared.loadImpulseResponse (response.data, (size_t) response.size);
    // Constant ±0.25 values, so pass-through can be checked at any sample, here 100 and 255.
    std::vector<float> left (256, 0.25f), right (256, -0.25f);
    unprepared.process (left.data(), right.data(), 256);
    EXPECT_EQ (left[100], 0.25f);
    EXPECT_EQ (right[255], -0.25f);

    auto played = preparedRoom (response, 44100.0);
    auto fresh = preparedRoom (response, 44100.0);
    // The same buffers, unchanged by the unprepared room, now fill the prepared room's tail before
    // the reset.
    played->process (left.data(), right.data(), 256);
    played->reset();

    // One noise frame followed by 4095 zeros: any tail left over after the reset would show up
    // somewhere in the 4096-frame output.
    auto afterReset = burstsWithSilences (1, 4095, 1);
    auto afterPrepare = afterReset;
    played->process (afterReset.getWritePointer (0), afterReset.getWritePointer (1), 4096);
    fresh->process (afterPrepare.getWritePointer (0), afterPrepare.getWritePointer (1), 4096);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 4096; ++i)
            ASSERT_EQ (afterReset.getSample (c, i), afterPrepare.getSample (c, i)) << i;
}
