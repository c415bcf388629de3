/*
 * Checks that a PadVoice mixed a whole block at a time through mixInto gives, bit for bit, the
 * same bus and send signals as calling renderFrame once per frame and mixing each frame by hand.
 * mixFrameByFrame is that reference. It scales each rendered frame by the pan gains and the
 * voice's level, adds it to the stereo bus, and adds it again, times the room and reverb sends, to
 * their buffers. The tests cover packed and PCM sources at many rates and block sizes, trace the
 * packed voice's interpolation directly, and check a voice placed past 2^24 frames.
 */
#include "engine/sampler/PadVoice.h"
#include "engine/sampler/SampleSource.h"
#include "SamplerTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>

using namespace SamplerTestFiles;

namespace
{
// Noise whose loudness changes every few blocks, so the packed widths run from 0 to 16.
std::vector<std::int16_t> noise (int frames, int channels)
{
    // Seeded from the size, so the same frames and channels give the same noise on every run.
    std::mt19937 random ((unsigned) (frames * channels));
    std::vector<std::int16_t> values;
    for (int f = 0; f < frames; ++f)
    {
        // The width climbs by one every 48 frames and wraps after 16: frames 0 to 47 are silent,
        // and frames 48 to 95 have magnitudes of 0 or 1.
        const int width = (f / 48) % 17;
        std::uniform_int_distribution<int> magnitude (0, (1 << width) - 1);
        for (int c = 0; c < channels; ++c)
            values.push_back ((std::int16_t) ((random() & 1) != 0 ? -magnitude (random) : magnitude (random)));
    }
    // The middle value is forced to -32768 so every signal holds the most negative sample.
    values[values.size() / 2] = -32768;
    return values;
}

struct Mix
{
    explicit Mix (int frames)
        : bus ((size_t) (2 * frames)), roomL ((size_t) frames), roomR ((size_t) frames), reverbL ((size_t) frames), reverbR ((size_t) frames)
    {
    }

    // The bus is interleaved stereo with two floats per frame; each send side holds one float per
    // frame.
    PadVoice::MixTargets targets() { return { bus.data(), roomL.data(), roomR.data(), reverbL.data(), reverbR.data() }; }

    std::vector<float> bus, roomL, roomR, reverbL, reverbR;
};

// Unequal pan gains make swapped left and right sides show up as a mismatch.
constexpr float panLeft = 0.75f;
constexpr float panRight = 0.5f;

// The voice's frames one call at a time, mixed the way the sampler's block loop does.
void mixFrameByFrame (PadVoice& voice, Mix& mix, int numFrames)
{
    for (int k = 0; k < numFrames; ++k)
    {
        float x[2];
        voice.renderFrame (x);
        const float l = x[0] * panLeft * voice.level;
        const float r = x[1] * panRight * voice.level;
        mix.bus[(size_t) (2 * k)] += l;
        mix.bus[(size_t) (2 * k + 1)] += r;
        mix.roomL[(size_t) k] += l * voice.roomSend;
        mix.roomR[(size_t) k] += r * voice.roomSend;
        mix.reverbL[(size_t) k] += l * voice.reverbSend;
        mix.reverbR[(size_t) k] += r * voice.reverbSend;
    }
}

void expectSameMix (const Mix& block, const Mix& frames)
{
    const std::pair<const std::vector<float>*, const std::vector<float>*> signals[] = {
        { &block.bus, &frames.bus },         { &block.roomL, &frames.roomL },     { &block.roomR, &frames.roomR },
        { &block.reverbL, &frames.reverbL }, { &block.reverbR, &frames.reverbR },
    };
    // Equality is exact, so any difference in how the block path computes a single sample fails
    // the test.
    for (const auto& [a, b] : signals)
        for (size_t i = 0; i < a->size(); ++i)
            ASSERT_EQ ((*a)[i], (*b)[i]) << "sample " << i;
}
} // namespace

TEST (PadVoice, MixingWholeBlocksEqualsRenderingFrameByFrame)
{
    struct Source
    {
        const char* what;
        Bytes file;
    };
    const Source sources[] = {
        { "packed mono", PackedSampleEncoder::encode (noise (1000, 1), 1) },
        { "packed stereo", PackedSampleEncoder::encode (noise (1000, 2), 2) },
        { "short packed stereo", PackedSampleEncoder::encode (noise (33, 2), 2) },
        { "pcm mono", wavFile (1, noise (1000, 1)) },
        { "pcm stereo", wavFile (2, noise (1000, 2)) },
    };
    // Rates 0 and -1 are included; whatever the voice does with them, both paths must agree.
    const float rates[] = { 1.0f, 0.5f, 1.37f, 1.5f, 40.0f, 0.0f, -1.0f };
    const int blockSizes[] = { 1, 7, 128, 500 };

    for (const auto& s : sources)
    {
        // WAV files begin with 'R', so the first byte chooses the loader.
        const auto source = s.file[0] == 'R' ? SampleSource::fromWavFile (s.file.data(), (std::int32_t) s.file.size())
                                             : SampleSource::fromPackedSample (s.file.data(), (std::uint32_t) s.file.size());
        ASSERT_NE (source, nullptr) << s.what;
        for (float rate : rates)
            for (int blockSize : blockSizes)
                for (int startDelay : { 0, 100 })
                {
                    SCOPED_TRACE (std::string (s.what) + ", rate " + std::to_string (rate) + ", blocks of "
                                  + std::to_string (blockSize) + ", delay " + std::to_string (startDelay));
                    auto byBlock = std::make_unique<PadVoice>();
                    auto byFrame = std::make_unique<PadVoice>();
                    for (auto* voice : { byBlock.get(), byFrame.get() })
                    {
                        voice->source = source.get();
                        // Both voices start identically; only the way they are rendered differs.
                        voice->startVoice (rate, startDelay, 0, 0.8f, 0.5f, 0.3f, 0);
                    }

                    // 1500 frames outrun every source, so the end of each sample and the playing
                    // flag are compared too. Each block gets fresh Mix buffers at zero because
                    // both paths add into them.
                    for (int done = 0; done < 1500; done += blockSize)
                    {
                        Mix block (blockSize), frames (blockSize);
                        byBlock->mixInto (block.targets(), blockSize, panLeft, panRight);
                        mixFrameByFrame (*byFrame, frames, blockSize);
                        expectSameMix (block, frames);
                        // A voice that stops must stop in the same block on both paths.
                        ASSERT_EQ (byBlock->playing, byFrame->playing) << "after frame " << done + blockSize;
                    }
                }
    }
}

TEST (PadVoice, PackedVoiceInterpolatesTheFrameBeforeItsAdvancedPosition)
{
    for (int channels : { 1, 2 })
        for (float rate : { 1.0f, 0.5f, 1.37f, 1.5f, 40.0f })
        {
            SCOPED_TRACE ("channels " + std::to_string (channels) + ", rate " + std::to_string (rate));
            const int frames = 1000;
            const auto values = noise (frames, channels);
            const auto file = PackedSampleEncoder::encode (values, channels);
            const auto source = SampleSource::fromPackedSample (file.data(), (std::uint32_t) file.size());
            auto voice = std::make_unique<PadVoice>();
            voice->source = source.get();
            voice->startVoice (rate, 0, 0, 1.0f, 0.0f, 0.0f, 0);

            // Frame -1 and frames past the end are silent.
            const auto valueAt = [&] (int frame, int c) {
                return frame < 0 || frame >= frames ? 0.0f : (float) values[(size_t) (frame * channels + c)] / 32767.0f;
            };
            double position = 0.0;
            for (bool playing = true; playing;)
            {
                // The position advances before the frame is read, so at rate 0.5 the first output
                // is half of frame 0 and half of the silent frame -1.
                position += (double) rate;
                // Takes the floor of the position rounded to float. At rate 1.37, three frames in,
                // the position 4.11 gives i = 4 and f of about 0.11.
                const auto i = (int) std::floor ((float) position);
                const auto f = (float) (position - (double) i);
                float out[2];
                playing = voice->renderFrame (out);
                for (int c = 0; c < 2; ++c)
                {
                    // Mono sources are expected on both outputs, taken from their one channel.
                    const int channel = std::min (c, channels - 1);
                    ASSERT_EQ (out[c], valueAt (i - 1, channel) * (1.0f - f) + valueAt (i, channel) * f) << "position " << position;
                }
                // The voice reports playing while its advanced position is below frames - 1, so at
                // rate 1 the render that reaches 999 is the last.
                ASSERT_EQ (playing, position < frames - 1);
            }
        }
}

TEST (PadVoice, PastTheWholeFramesAFloatHoldsBlocksStillPlayAsFrameByFrame)
{
    // From 2^24 on a position taken as a float is rounded, so at rate 1 a voice no longer
    // reads whole frames: it reads the frames around the rounded position, fractions of -1
    // and 1 included.
    constexpr int wholeFloatFrames = 1 << 24;
    // The file is 300 frames longer than 2^24, and only its last 600 frames hold sound, around and
    // past the point where floats stop holding every whole number.
    const int frames = wholeFloatFrames + 300;
    std::vector<std::int16_t> values ((size_t) frames, 0);
    for (int f = wholeFloatFrames - 300; f < frames; ++f)
        values[(size_t) f] = (std::int16_t) ((std::int64_t) f * 7919 % 20000 - 10000);
    const auto file = PackedSampleEncoder::encode (values, 1);
    const auto source = SampleSource::fromPackedSample (file.data(), (std::uint32_t) file.size());
    ASSERT_NE (source, nullptr);

    // Both voices start where one would stand after its silent first 2^24 - 300 frames.
    auto byBlock = std::make_unique<PadVoice>();
    auto byFrame = std::make_unique<PadVoice>();
    for (auto* voice : { byBlock.get(), byFrame.get() })
    {
        voice->source = source.get();
        voice->startVoice (1.0f, 0, 0, 0.8f, 0.5f, 0.3f, 0);
        // Setting the position directly skips the silent frames instead of rendering them.
        voice->position = wholeFloatFrames - 300;
    }

    constexpr int blockSize = 500;
    // The loop runs until the frame-by-frame voice stops, and each block also requires the block
    // voice to stop at the same point.
    for (int done = 0; byFrame->playing; done += blockSize)
    {
        Mix block (blockSize), framed (blockSize);
        byBlock->mixInto (block.targets(), blockSize, panLeft, panRight);
        mixFrameByFrame (*byFrame, framed, blockSize);
        expectSameMix (block, framed);
        ASSERT_EQ (byBlock->playing, byFrame->playing) << "after frame " << done + blockSize;
    }
}
