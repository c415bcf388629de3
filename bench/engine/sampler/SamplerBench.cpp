// Cost of 32 voices rendering 512-frame blocks: played by the sampler from packed samples,
// and the same takes played from already-decoded floats by a player that interpolates the
// same way and mixes with the voice's own mixing. Reported as time per voice-frame.
// strikesEvery32Frames plays the shipped samples the way the whole plug-in's worst case does,
// and reports audio time over processing time beside the cost per frame.

#include "../BlockTiming.h"
#include "engine/sampler/QVSampler.h"
#include "engine/sampler/QVUnarchiver.h"
#include "resources/EmbeddedResources.h"
#include "tools/instrument/PackedSampleEncoder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int numTakes = 12;
constexpr int takeFrames = 441000;
constexpr int blockFrames = 512;
constexpr int numVoices = QVSampler::numVoices;

// A decaying noisy stereo hit, so the packed widths shrink over the take as real ones do.
std::vector<std::int16_t> makeTake (int take)
{
    std::uint32_t noise = 12345u + (std::uint32_t) take;
    std::vector<std::int16_t> values;
    values.reserve (2 * (size_t) takeFrames);
    for (int f = 0; f < takeFrames; ++f)
    {
        const double envelope = 30000.0 * std::exp (-4.0 * f / takeFrames);
        for (int c = 0; c < 2; ++c)
        {
            noise = noise * 1664525u + 1013904223u;
            const double white = (double) (noise >> 8) / (double) (1u << 24) * 2.0 - 1.0;
            values.push_back ((std::int16_t) std::lround (envelope * white));
        }
    }
    return values;
}

struct Takes
{
    std::vector<std::vector<std::uint8_t>> packed;
    std::vector<std::vector<float>> decoded;

    Takes()
    {
        for (int t = 0; t < numTakes; ++t)
        {
            const auto values = makeTake (t);
            packed.push_back (PackedSampleEncoder::encode (values, 2));
            std::vector<float> floats;
            for (auto v : values)
                floats.push_back ((float) v / 32767.0f);
            decoded.push_back (std::move (floats));
        }
    }
};

const Takes& takes()
{
    static const Takes shared;
    return shared;
}

float pitchOf (int voice, bool varied)
{
    return varied ? 0.75f + 0.5f * (float) (voice % 8) / 7.0f : 1.0f;
}

// Plays decoded stereo floats the way a sampler voice plays a source: each block in chunks,
// a chunk interpolated into stereo frames and then mixed by the voice's own mixing. Only the
// decoding is left out.
class FloatPlayer
{
public:
    FloatPlayer() : bus (2 * blockFrames), roomL (blockFrames), roomR (blockFrames), reverbL (blockFrames), reverbR (blockFrames) {}

    void start (int voice, const std::vector<float>& take, float rate)
    {
        voices[voice] = { take.data(), (int) (take.size() / 2), rate, 0.0, { 1.0f, 1.0f, 0.7f, 0.5f, 0.3f }, true };
    }

    void render()
    {
        std::fill (bus.begin(), bus.end(), 0.0f);
        for (auto* send : { &roomL, &roomR, &reverbL, &reverbR })
            std::fill (send->begin(), send->end(), 0.0f);
        const PadVoice::MixTargets targets { bus.data(), roomL.data(), roomR.data(), reverbL.data(), reverbR.data() };
        for (auto& v : voices)
            for (int k = 0; k < blockFrames && v.playing;)
            {
                float frames[2 * chunkFrames];
                const int rendered = renderChunk (v, frames, std::min (chunkFrames, blockFrames - k));
                PadVoice::mixFrames (frames, rendered, v.gains, targets, k);
                k += rendered;
            }
    }

    bool anyEnded() const
    {
        for (const auto& v : voices)
            if (! v.playing)
                return true;
        return false;
    }

    std::vector<float> bus, roomL, roomR, reverbL, reverbR;

private:
    static constexpr int chunkFrames = 128;

    struct Voice
    {
        const float* frames;
        int frameCount;
        float rate;
        double position;
        PadVoice::MixGains gains;
        bool playing;
    };

    Voice voices[numVoices] {};

    static int renderChunk (Voice& v, float* out, int numFrames)
    {
        const auto lastPosition = (double) (v.frameCount - 1);
        double position = v.position;
        for (int k = 0; k < numFrames; ++k)
        {
            const auto truncated = (int) (float) position;
            const int i = truncated - ((float) position < (float) truncated ? 1 : 0);
            const auto f = (float) (position - (double) i);
            const float* current = v.frames + 2 * i;
            out[2 * k] = current[0] * (1.0f - f) + current[2] * f;
            out[2 * k + 1] = current[1] * (1.0f - f) + current[3] * f;
            position += (double) v.rate;
            if (position >= lastPosition)
            {
                v.playing = false;
                return k + 1;
            }
        }
        v.position = position;
        return numFrames;
    }
};

int activeVoices (const QVSampler& sampler)
{
    int count = 0;
    for (const PadVoice* v = sampler.getFirstActiveVoice(); v != nullptr; v = v->nextActive)
        ++count;
    return count;
}

void reportPerVoiceFrame (benchmark::State& state)
{
    state.counters["per_voice_frame"] = benchmark::Counter ((double) state.iterations() * numVoices * blockFrames,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void packedVoices (benchmark::State& state)
{
    const bool varied = state.range (0) != 0;
    QVSampler sampler;
    for (int t = 0; t < numTakes; ++t)
    {
        const auto& file = takes().packed[(size_t) t];
        sampler.assignVelocityRange (t, sampler.addPackedSample (file.data(), (std::uint32_t) file.size()), 0, 127);
        sampler.padPitch[(size_t) t] = pitchOf (t, varied);
        sampler.padRoomSend[(size_t) t] = 0.5f;
        sampler.padReverbSend[(size_t) t] = 0.3f;
    }

    for (auto _ : state)
    {
        if (activeVoices (sampler) < numVoices)
        {
            sampler.prepare (44100.0f);
            for (int v = 0; v < numVoices; ++v)
                sampler.noteOn (v, 127, 0);
        }
        sampler.renderBlock (blockFrames);
        benchmark::DoNotOptimize (sampler.busBuffers[0][0]);
    }
    reportPerVoiceFrame (state);
}

void decodedVoices (benchmark::State& state)
{
    const bool varied = state.range (0) != 0;
    FloatPlayer player;
    for (auto _ : state)
    {
        if (player.anyEnded())
            for (int v = 0; v < numVoices; ++v)
                player.start (v, takes().decoded[(size_t) (v % numTakes)], pitchOf (v % numTakes, varied));
        player.render();
        benchmark::DoNotOptimize (player.bus[0]);
    }
    reportPerVoiceFrame (state);
}

// The packed samples of the embedded archive, grouped into one pad per name without its take
// number ("S_POT01.mpk" and "S_POT02.mpk" make one pad), each pad's takes spread evenly over
// the velocities. The description's own ranges are not read (that needs JUCE's JSON), so the
// strikes meet more stereo takes here than in the plug-in, whose worst case plays mostly mono.
class ShippedKit : private QVUnarchiver::FileDataProvider
{
public:
    ShippedKit()
    {
        archive.openArchive (EmbeddedResources::instr_qva, (std::size_t) EmbeddedResources::instr_qvaSize);
        const auto* bytes = reinterpret_cast<const std::uint8_t*> (EmbeddedResources::instr_qva);
        std::uint32_t entries = 0;
        std::memcpy (&entries, bytes + 4, sizeof (entries));
        for (std::uint32_t e = 0; e < entries; ++e)
        {
            const std::string name (reinterpret_cast<const char*> (bytes + 32 + QVUnarchiver::nameRecordBytes * e));
            if (name.size() > 4 && name.compare (name.size() - 4, 4, ".mpk") == 0)
                takesByPad[padNameOf (name)].push_back (name);
        }
    }

    void loadInto (QVSampler& sampler) const
    {
        int pad = 0;
        for (const auto& entry : takesByPad)
        {
            const auto& names = entry.second;
            const int count = (int) names.size();
            for (int t = 0; t < count; ++t)
            {
                std::uint32_t size = 0;
                const std::uint8_t* data = archive.findFile (names[(size_t) t].c_str(), size);
                sampler.assignVelocityRange (pad, sampler.addPackedSample (data, size), t * 128 / count,
                                             (t + 1) * 128 / count - 1);
            }
            ++pad;
        }
    }

private:
    QVUnarchiver archive { this };
    std::map<std::string, std::vector<std::string>> takesByPad;

    static std::string padNameOf (std::string name)
    {
        name.resize (name.size() - 4);
        while (! name.empty() && std::isdigit ((unsigned char) name.back()) != 0)
            name.pop_back();
        return name;
    }

    std::unique_ptr<std::uint8_t[]> getFileData (const std::string&, std::uint32_t&) override { return nullptr; }
};

// The sampler's share of the whole plug-in's worst case: a note every 32 frames, across all
// pads and velocities, keeps all 32 voices sounding; every pad sends fully to the room and
// the reverb; 128-frame blocks. Arguments: sample rate.
void strikesEvery32Frames (benchmark::State& state)
{
    constexpr int hostBlockFrames = 128;
    constexpr int framesBetweenStrikes = 32;
    const auto sampleRate = (double) state.range (0);
    const int numBlocks = (int) sampleRate / hostBlockFrames;
    static const ShippedKit kit;
    QVSampler sampler;
    kit.loadInto (sampler);
    for (int pad = 0; pad < 12; ++pad)
    {
        sampler.padRoomSend[(size_t) pad] = 2.0f;
        sampler.padReverbSend[(size_t) pad] = 2.0f;
    }
    int strikes = 0;

    BlockTiming::measure (state, sampleRate, hostBlockFrames, numBlocks, [&]
    {
        sampler.prepare ((float) sampleRate);
        strikes = 0;
        return [&] (int block)
        {
            for (int k = 0; k < hostBlockFrames; k += framesBetweenStrikes)
            {
                sampler.noteOn (60 + strikes % 12, 40 + (strikes * 37) % 88, k);
                ++strikes;
            }
            sampler.renderBlock (hostBlockFrames);
            benchmark::DoNotOptimize (sampler.busBuffers[0][(size_t) block % 2]);
        };
    });
}
} // namespace

BENCHMARK (strikesEvery32Frames)
    ->ArgName ("rate")
    ->Arg (44100)
    ->Arg (96000)
    ->UseManualTime()
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);
BENCHMARK (packedVoices)->Arg (0)->Arg (1)->ArgName ("variedPitch");
BENCHMARK (decodedVoices)->Arg (0)->Arg (1)->ArgName ("variedPitch");
