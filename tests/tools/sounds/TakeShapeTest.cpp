/*
 * Checks the shape of every decoded take: a fast onset, a silent tail and no DC offset. Peaks and
 * spectral centroids must rise from take to take, up to a loudest take just under full scale. No
 * two takes of a pad may match closely at any small shift. The helpers work either on DecodedTake
 * channels or on its mixed signal, and the frame counts correspond to 44.1 kHz.
 */
#include "EmbeddedKit.h"

#include "tools/sounds/TakeMeasures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int onsetFrames = 88;      // 2 ms
constexpr int lastFrames = 441;      // 10 ms
const float silence = 0.001f;        // -60 dBFS
constexpr double mostAlike = 0.95;
constexpr int alikeLagFrames = 44;   // 1 ms either way

double decibels (double gain)
{
    // A gain of 1 is 0 dB and 0.5 is about -6 dB; a gain of 0 gives minus infinity.
    return 20.0 * std::log10 (gain);
}

// Frames are scanned in time order with all channels checked per frame, so the first frame where
// any channel reaches level wins; a take that never reaches it returns frames().
int firstFrameReaching (const DecodedTake& take, float level)
{
    for (int i = 0; i < take.frames(); ++i)
        for (const auto& channel : take.channelData)
            if (std::abs (channel[(size_t) i]) >= level)
                return i;
    return take.frames();
}

float loudestOfLastFrames (const DecodedTake& take)
{
    float loudest = 0.0f;
    for (const auto& channel : take.channelData)
        for (int i = std::max (0, take.frames() - lastFrames); i < take.frames(); ++i)
            loudest = std::max (loudest, std::abs (channel[(size_t) i]));
    return loudest;
}

double meanOf (const std::vector<float>& channel)
{
    double sum = 0.0;
    for (auto value : channel)
        sum += value;
    // The channel's mean, that is its DC offset.
    return sum / (double) channel.size();
}

// Normalised correlation of a and b, the best over shifts of up to maxLag frames.
double peakCorrelation (const std::vector<double>& a, const std::vector<double>& b, int maxLag)
{
    double energyA = 0.0, energyB = 0.0;
    for (auto x : a)
        energyA += x * x;
    for (auto x : b)
        energyB += x * x;

    // best starts at 0, so negative correlations never count and the result lies in 0..1.
    double best = 0.0;
    for (int lag = -maxLag; lag <= maxLag; ++lag)
    {
        double sum = 0.0;
        // The overlap keeps both indices in range: with sizes 10 and 8, lag 2 pairs a[0..5] with
        // b[2..7], and lag -2 pairs a[2..9] with b[0..7].
        const auto start = std::max (0, -lag);
        const auto end = std::min ((int) a.size(), (int) b.size() - lag);
        for (int i = start; i < end; ++i)
            sum += a[(size_t) i] * b[(size_t) (i + lag)];
        best = std::max (best, sum);
    }
    // Dividing by the full energies rather than the overlap's keeps shifted matches from scoring
    // above an exact match.
    return best / std::sqrt (energyA * energyB);
}
} // namespace

TEST (InstrumentKit, EveryTakeStartsAtOnceEndsInSilenceAndHasNoOffset)
{
    for (const auto& pad : EmbeddedKit::get().pads)
        for (size_t k = 0; k < pad.takes.size(); ++k)
        {
            const auto& take = pad.takes[k];
            const auto where = pad.title + " take " + std::to_string (k + 1);
            // A take must be longer than the onset and tail windows together, so the two checks
            // look at separate frames.
            ASSERT_GT (take.frames(), lastFrames + onsetFrames) << where;
            // A take starts at once when some channel reaches a tenth of its peak within the first
            // 88 frames.
            EXPECT_LE (firstFrameReaching (take, 0.1f * take.peak()), onsetFrames) << where;
            EXPECT_LT (loudestOfLastFrames (take), silence) << where;
            for (const auto& channel : take.channelData)
                EXPECT_LT (std::abs (meanOf (channel)), 1e-3) << where;
        }
}

TEST (InstrumentKit, TakesGrowLouderAndBrighterUpToAFullLoudestTake)
{
    for (const auto& pad : EmbeddedKit::get().pads)
    {
        for (size_t k = 1; k < pad.takes.size(); ++k)
        {
            const auto& softer = pad.takes[k - 1];
            const auto& louder = pad.takes[k];
            const auto where = pad.title + " take " + std::to_string (k + 1);
            // The comparisons are strict, so two neighbouring takes with equal peak or equal
            // centroid fail.
            EXPECT_GT (louder.peak(), softer.peak()) << where;
            EXPECT_GT (TakeMeasures::centroid (louder.mixed()), TakeMeasures::centroid (softer.mixed())) << where;
        }
        const auto loudest = decibels (pad.takes.back().peak());
        // -1 dB is a gain of about 0.891 and -0.1 dB about 0.989; a peak of 0.9 gives about -0.92
        // dB and passes, while a full-scale 1.0 gives 0 dB and fails.
        EXPECT_GE (loudest, -1.0) << pad.title;
        EXPECT_LE (loudest, -0.1) << pad.title;
    }
}

TEST (InstrumentKit, NoTwoTakesOfAPadAreAlike)
{
    for (const auto& pad : EmbeddedKit::get().pads)
    {
        std::vector<std::vector<double>> signals;
        for (const auto& take : pad.takes)
            signals.push_back (take.mixed());

        for (size_t a = 0; a < signals.size(); ++a)
            for (size_t b = a + 1; b < signals.size(); ++b)
                EXPECT_LT (peakCorrelation (signals[a], signals[b], alikeLagFrames), mostAlike)
                    << pad.title << " takes " << a + 1 << " and " << b + 1;
    }
}
