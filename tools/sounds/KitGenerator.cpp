/*
 * Builds the instrument archive. For each catalogue pad it performs takeCount takes from seeds
 * fixed by pad and take number. A take is replayed, up to attemptsPerTake times, while it
 * correlates above mostAlike with the pad's earlier takes. The kept takes are sorted by brightness
 * (TakeMeasures::centroid), dimmest first, given peaks rising evenly to the loudest, and quantised
 * to 16 bits. If quantising changes their brightness order, sorting and storing are repeated.
 * archive then adds each take as a numbered packed file, and the JSON description last.
 */
#include "tools/sounds/KitGenerator.h"

#include "tools/instrument/InstrumentArchiveWriter.h"
#include "tools/instrument/PackedSampleEncoder.h"
#include "tools/sounds/DescriptionWriter.h"
#include "tools/sounds/TakeMeasures.h"
#include "tools/sounds/TakeFinisher.h"

#include <algorithm>
#include <numeric>

namespace
{
std::uint64_t seedFor (int padIndex, int take)
{
    // The same pad index and take number always give the same seed.
    return 0x504C494Dull * 1000003ull + static_cast<std::uint64_t> (padIndex) * 1009ull + static_cast<std::uint64_t> (take);
}

std::vector<double> channelSum (const Take& take)
{
    std::vector<double> sum (static_cast<size_t> (take.frames()), 0.0);
    for (const auto& channel : take.channels)
        for (size_t i = 0; i < sum.size(); ++i)
            sum[i] += channel[i];
    return sum;
}

// The highest peak correlation against any earlier take, or 0.0 when there are none.
double likenessToEarlier (const std::vector<double>& candidate, const std::vector<std::vector<double>>& earlier)
{
    double likeness = 0.0;
    for (const auto& other : earlier)
        likeness = std::max (likeness, TakeMeasures::peakCorrelation (candidate, other, KitGenerator::alikeLagFrames));
    return likeness;
}

std::vector<size_t> brightestLast (const std::vector<double>& brightness)
{
    std::vector<size_t> order (brightness.size());
    std::iota (order.begin(), order.end(), size_t { 0 });
    // Stable sort, dimmest first, so equal brightness keeps performance order.
    std::stable_sort (order.begin(), order.end(), [&] (size_t a, size_t b) { return brightness[a] < brightness[b]; });
    return order;
}

// The takes in the given order, their peaks rising evenly to the loudest.
std::vector<FinishedTake> storedInOrder (const std::vector<Take>& takes, const std::vector<size_t>& order)
{
    const auto count = static_cast<int> (order.size());
    std::vector<FinishedTake> finished;
    for (int rank = 0; rank < count; ++rank)
    {
        // With five takes, rank 0 gets -0.5 - 12 = -12.5 dB, rank 2 gets -6.5 dB and rank 4 gets
        // -0.5 dB. A single take goes straight to the loudest peak, with no division by zero.
        const auto stepsBelowLoudest = count > 1 ? static_cast<double> (count - 1 - rank) / (count - 1) : 0.0;
        const auto peak = KitGenerator::loudestPeakDecibels - KitGenerator::levelRangeDecibels * stepsBelowLoudest;
        const auto& take = takes[order[static_cast<size_t> (rank)]];
        finished.push_back ({ take.channelCount(), TakeFinisher::quantise (take, peak) });
    }
    return finished;
}

std::vector<double> mixedDown (const FinishedTake& take)
{
    const auto channels = static_cast<size_t> (take.channels);
    std::vector<double> sum (take.interleaved.size() / channels, 0.0);
    for (size_t i = 0; i < take.interleaved.size(); ++i)
        sum[i / channels] += take.interleaved[i] / 32767.0;
    return sum;
}

// The least alike of a few performances at the same strength; the first that is unlike
// every earlier take is kept at once.
Take distinctPerformance (const PadRecipe& recipe, double strength, RandomSource& random,
                          std::vector<std::vector<double>>& earlier)
{
    Take best (1, 1);
    // With no earlier takes the likeness is 0.0, so the first attempt wins and the loop stops.
    // Otherwise it keeps the least alike of up to attemptsPerTake tries, stopping early once one
    // is at or below mostAlike.
    auto bestLikeness = 2.0;
    std::vector<double> bestSum;
    for (int attempt = 0; attempt < KitGenerator::attemptsPerTake && bestLikeness > KitGenerator::mostAlike; ++attempt)
    {
        auto take = TakeFinisher::shape (recipe.perform (strength, random));
        auto sum = channelSum (take);
        const auto likeness = likenessToEarlier (sum, earlier);
        if (likeness < bestLikeness)
        {
            best = std::move (take);
            bestSum = std::move (sum);
            bestLikeness = likeness;
        }
    }
    // Only the kept take's sum joins earlier, and later takes are compared against it.
    earlier.push_back (std::move (bestSum));
    return best;
}
} // namespace

std::vector<FinishedTake> KitGenerator::padTakes (const PadSound& pad, int padIndex)
{
    const auto count = pad.takeCount;
    std::vector<Take> takes;
    std::vector<std::vector<double>> sums;
    std::vector<double> brightness;
    for (int k = 0; k < count; ++k)
    {
        RandomSource random (seedFor (padIndex, k));
        // Take k's strength lies between (k + 0.2) / count and (k + 0.8) / count. With four takes,
        // take 0 falls between 0.05 and 0.2, and take 3 between 0.8 and 0.95.
        const auto strength = (k + random.range (0.2, 0.8)) / count;
        takes.push_back (distinctPerformance (*pad.recipe, strength, random, sums));
        brightness.push_back (TakeMeasures::centroid (sums.back()));
    }

    // Storing a take at its level moves its measured brightness a little; takes that swap
    // places that way are ordered again by what is stored.
    std::vector<FinishedTake> finished;
    for (int round = 0; round < reorderingRounds; ++round)
    {
        const auto order = brightestLast (brightness);
        finished = storedInOrder (takes, order);
        std::vector<double> stored (takes.size());
        for (size_t rank = 0; rank < order.size(); ++rank)
            stored[order[rank]] = TakeMeasures::centroid (mixedDown (finished[rank]));
        // Stops once the brightness of what is stored gives the same order; after reorderingRounds
        // rounds the last order stands.
        if (brightestLast (stored) == order)
            break;
        brightness = stored;
    }
    return finished;
}

std::string KitGenerator::takeFileName (const std::string& path, int number)
{
    // With no slash, npos + 1 wraps to 0 and the whole path is kept. For example, "DRUMS/KICK"
    // with number 3 gives "KICK03.mpk".
    const auto stem = path.substr (path.find_last_of ('/') + 1);
    return stem + (number < 10 ? "0" : "") + std::to_string (number) + ".mpk";
}

std::vector<std::uint8_t> KitGenerator::archive()
{
    const auto pads = PadCatalogue::pads();
    InstrumentArchiveWriter writer;
    for (size_t p = 0; p < pads.size(); ++p)
    {
        const auto takes = padTakes (pads[p], static_cast<int> (p));
        for (size_t k = 0; k < takes.size(); ++k)
            writer.addFile (takeFileName (pads[p].path, static_cast<int> (k + 1)),
                            PackedSampleEncoder::encode (takes[k].interleaved, takes[k].channels));
    }
    const auto description = DescriptionWriter::write (pads);
    // The description goes in after every take file.
    writer.addFile ("instrument.json", std::vector<std::uint8_t> (description.begin(), description.end()));
    return writer.write();
}
