#include "EmbeddedKit.h"

#include "tools/sounds/TakeMeasures.h"

#include <gtest/gtest.h>

#include <cmath>

// Each take is described by where its energy lies (its share of power in nine octave-wide
// bands, in decades) and by how long it sounds (log2 of the seconds until it last reaches
// 1 % of its peak). Every take must lie nearer its own pad's mean than any other pad's, and
// the pads' means must stay apart.
namespace
{
using Features = std::vector<double>;

const std::vector<double> bandEdges { 20, 80, 160, 320, 640, 1280, 2560, 5120, 10240, 22050 };
constexpr double smallestSeparation = 1.0;

double soundingSeconds (const std::vector<double>& signal)
{
    double peak = 0.0;
    for (auto x : signal)
        peak = std::max (peak, std::abs (x));
    size_t last = 0;
    for (size_t i = 0; i < signal.size(); ++i)
        if (std::abs (signal[i]) >= 0.01 * peak)
            last = i;
    return (double) (last + 1) / 44100.0;
}

Features featuresOf (const DecodedTake& take)
{
    const auto signal = take.mixed();
    Features features;
    for (auto share : TakeMeasures::bandShares (signal, bandEdges))
        features.push_back (std::log10 (share + 1e-4));
    features.push_back (std::log2 (soundingSeconds (signal)));
    return features;
}

double distance (const Features& a, const Features& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt (sum);
}

Features meanOf (const std::vector<Features>& all)
{
    Features mean (all.front().size(), 0.0);
    for (const auto& features : all)
        for (size_t i = 0; i < mean.size(); ++i)
            mean[i] += features[i] / (double) all.size();
    return mean;
}
} // namespace

TEST (InstrumentKit, PadsAreToldApartBySpectrumAndLength)
{
    const auto& pads = EmbeddedKit::get().pads;
    ASSERT_EQ (pads.size(), 12u);

    std::vector<std::vector<Features>> takeFeatures;
    std::vector<Features> padMeans;
    for (const auto& pad : pads)
    {
        takeFeatures.emplace_back();
        for (const auto& take : pad.takes)
            takeFeatures.back().push_back (featuresOf (take));
        padMeans.push_back (meanOf (takeFeatures.back()));
    }

    for (size_t p = 0; p < pads.size(); ++p)
    {
        for (size_t k = 0; k < takeFeatures[p].size(); ++k)
        {
            size_t nearest = 0;
            for (size_t q = 1; q < pads.size(); ++q)
                if (distance (takeFeatures[p][k], padMeans[q]) < distance (takeFeatures[p][k], padMeans[nearest]))
                    nearest = q;
            EXPECT_EQ (pads[nearest].title, pads[p].title) << "take " << k + 1;
        }
        for (size_t q = p + 1; q < pads.size(); ++q)
            EXPECT_GT (distance (padMeans[p], padMeans[q]), smallestSeparation) << pads[p].title << " / " << pads[q].title;
    }
}
