// Cost of 32 voices rendering 512-frame blocks: played by the sampler from packed samples,
// and the same takes played from already-decoded floats by a minimal player that mixes the
// same way. Reported as time per voice-frame.

#include "engine/sampler/QVSampler.h"
#include "tools/instrument/PackedSampleEncoder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>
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

// Plays decoded stereo floats with the same interpolation and mixing as a sampler voice.
class FloatPlayer
{
public:
    FloatPlayer() : bus (2 * blockFrames), roomL (blockFrames), roomR (blockFrames), reverbL (blockFrames), reverbR (blockFrames) {}

    void start (int voice, const std::vector<float>& take, float rate)
    {
        voices[voice] = { take.data(), (int) (take.size() / 2), rate, 0.0, 0.7f, 1.0f, 1.0f, 0.5f, 0.3f, true };
    }

    void render()
    {
        std::fill (bus.begin(), bus.end(), 0.0f);
        for (auto* send : { &roomL, &roomR, &reverbL, &reverbR })
            std::fill (send->begin(), send->end(), 0.0f);
        for (auto& v : voices)
            if (v.playing)
                renderVoice (v);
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
    struct Voice
    {
        const float* frames;
        int frameCount;
        float rate;
        double position;
        float level, panLeft, panRight, roomSend, reverbSend;
        bool playing;
    };

    Voice voices[numVoices] {};

    void renderVoice (Voice& v)
    {
        for (int k = 0; k < blockFrames && v.playing; ++k)
        {
            const float pf = (float) v.position;
            const auto i = (int) pf;
            const auto f = (float) (v.position - (double) i);
            const float* a = v.frames + 2 * i;
            const float l = (a[0] * (1.0f - f) + a[2] * f) * v.panLeft * v.level;
            const float r = (a[1] * (1.0f - f) + a[3] * f) * v.panRight * v.level;
            bus[(size_t) (2 * k)] += l;
            bus[(size_t) (2 * k + 1)] += r;
            roomL[(size_t) k] += l * v.roomSend;
            roomR[(size_t) k] += r * v.roomSend;
            reverbL[(size_t) k] += l * v.reverbSend;
            reverbR[(size_t) k] += r * v.reverbSend;
            v.position += (double) v.rate;
            v.playing = v.position < (double) (v.frameCount - 1);
        }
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
} // namespace

BENCHMARK (packedVoices)->Arg (0)->Arg (1)->ArgName ("variedPitch");
BENCHMARK (decodedVoices)->Arg (0)->Arg (1)->ArgName ("variedPitch");
