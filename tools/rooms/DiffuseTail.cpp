/*
 * Builds the tail from seeded noise. The noise is split into eight bands, and each band gets its
 * own exponential decay starting at the onset. The bands are summed, and swell then shapes the
 * start. The static_assert keeps one rt60 entry per band.
 */
#include "tools/rooms/DiffuseTail.h"

#include "tools/rooms/BandSplitter.h"
#include "tools/rooms/PcgRandom.h"

#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
// An amplitude falls by 60 dB, a factor of 1000, over one decay time.
const double sixtyDecibelsInNepers = std::log (1000.0);

static_assert (RoomDescription::numBands == BandSplitter::numBands, "one decay time per band");
} // namespace

DiffuseTail::DiffuseTail (const RoomDescription& r, double rate) : room (r), sampleRate (rate)
{
}

double DiffuseTail::swell (double timeAfterOnset) const
{
    // The swell rises as sin² from 0 at the onset to 1 at 70 % of the early window; for a 0.035 s
    // window that takes 24.5 ms.
    const double riseTime = 0.7 * room.earlyReflectionTime;
    if (timeAfterOnset <= 0.0)
        return 0.0;
    if (timeAfterOnset >= riseTime)
        return 1.0;
    const double s = std::sin (0.5 * pi * timeAfterOnset / riseTime);
    return s * s;
}

std::vector<double> DiffuseTail::render (std::uint64_t seed, int onsetFrame, int frames) const
{
    PcgRandom random (seed);
    std::vector<double> noise ((size_t) frames);
    for (auto& sample : noise)
        sample = random.bipolar();

    const auto bands = BandSplitter (sampleRate).split (noise);

    std::vector<double> tail ((size_t) frames, 0.0);
    for (size_t band = 0; band < bands.size(); ++band)
    {
        // Per-frame factor that reaches 1/1000 after rt60 seconds; for rt60 0.4 s at 44100 Hz,
        // that is after 17640 frames.
        const double decayPerFrame = std::exp (-sixtyDecibelsInNepers / (room.rt60[band] * sampleRate));
        double envelope = 1.0;
        for (int i = onsetFrame; i < frames; ++i)
        {
            tail[(size_t) i] += envelope * bands[band][(size_t) i];
            envelope *= decayPerFrame;
        }
    }

    for (int i = 0; i < frames; ++i)
        tail[(size_t) i] *= swell ((double) (i - onsetFrame) / sampleRate);

    return tail;
}
