/*
 * Turns one of three fixed reverb designs, given in seconds, into per-lane sample counts held by a
 * ReverbNetwork. build releases any tables already held, looks up the design by type, and
 * allocates the early and comb tables at the sizes the design gives. fillEarlyTaps and fillCombs
 * then multiply each time by the per-lane rate. The design decides how many entries each half has,
 * how the level offsets grow, and which way the right combs are offset.
 */
#include "engine/dsp/ReverbNetwork.h"

#include <initializer_list>

namespace
{
// Early-tap times (s) and gains of the first half, four lane taps per entry.
constexpr float tapTimesA[20] = { 0.0043f, 0.0215f, 0.0225f, 0.0268f, 0.027f, 0.0298f, 0.0458f, 0.0485f, 0.0572f, 0.0587f,
                                  0.0595f, 0.0612f, 0.0707f, 0.0708f, 0.0726f, 0.0741f, 0.0753f, 0.0797f, 0.0f, 0.0f };
constexpr float tapGainsA[20] = { 0.741f, 0.704f, 0.491f, 0.379f, 0.38f, 0.346f, 0.289f, 0.272f, 0.192f, 0.193f,
                                  0.217f, 0.181f, 0.18f, 0.181f, 0.176f, 0.142f, 0.167f, 0.134f, 0.0f, 0.0f };
constexpr float tapTimesB[8] = { 0.0199f, 0.0354f, 0.0389f, 0.0414f, 0.0699f, 0.0796f, 0.0f, 0.0f };
constexpr float tapGainsB[8] = { 1.02f, 0.818f, 0.635f, 0.719f, 0.267f, 0.242f, 0.0f, 0.0f };

// Comb base times (s), one row per comb pair.
constexpr float combBaseTimes[5][4] = { { 0.051043f, 0.054671f, 0.061655f, 0.069138f },
                                        { 0.076848f, 0.083923f, 0.091315f, 0.099161f },
                                        { 0.107052f, 0.114308f, 0.122834f, 0.130181f },
                                        { 0.138118f, 0.145601f, 0.154036f, 0.161655f },
                                        { 0.170726f, 0.178526f, 0.186689f, 0.195533f } };

enum class CombOffset
{
    // Offsets added to the seconds before the product with the rate, left and right alternating lanes.
    alternatingLanes,
    // The right side's offset in seconds times the rate, added to the left comb's samples.
    rightSideSamples
};

// Rows of four taps are read from tapTimes and tapGains, entriesPerSide of them, and combPairs
// rows are read from combBaseTimes, so each count must stay within its table.
struct NetworkDesign
{
    int entriesPerSide;
    const float* tapTimes;
    const float* tapGains;
    float levelOffsetBase;
    float levelOffsetStep;
    Float4 diffuserTimes;
    Float4 diffuserGains;
    int combPairs;
    CombOffset combOffset;
    float combOffsetSeconds;
};

// type must lie in 0..typeCount-1, because it indexes the designs with no check.
const NetworkDesign& designOf (int type)
{
    static const NetworkDesign designs[ReverbNetwork::typeCount] = {
        { 5, tapTimesA, tapGainsA, 2.9f, 0.036842097f, make4 (0.0126f, 0.0373333f, 0.0126f, 0.0373333f),
          make4 (-0.707f, 0.707f, -0.707f, 0.707f), 5, CombOffset::alternatingLanes, 0.000473f },
        { 5, tapTimesA, tapGainsA, 2.8f, 0.02631579f, make4 (0.0126f, 0.0373333f, 0.0126f, 0.0373333f),
          make4 (-0.707f, 0.707f, -0.707f, 0.707f), 5, CombOffset::rightSideSamples, 0.00043f },
        { 2, tapTimesB, tapGainsB, 2.9f, 0.0285714f, make4 (0.0077f, 0.0051f, 0.0077f, 0.0051f),
          make4 (0.707f, -0.707f, 0.707f, -0.707f), 4, CombOffset::rightSideSamples, 0.00032249998f }
    };
    return designs[type];
}

Float4 fourFrom (const float* values)
{
    return make4 (values[0], values[1], values[2], values[3]);
}

// Grows with the lane tap index 4e + j: for type 0, tap 0 gives 2.9 and tap 19 gives 2.9 + 19 x
// 0.036842097 = 3.6.
float levelOffsetMagnitude (const NetworkDesign& design, int laneTap)
{
    return (float) laneTap * design.levelOffsetStep + design.levelOffsetBase;
}

void fillEarlyTaps (ReverbNetwork& network, const NetworkDesign& design, Float4 rate)
{
    const int h = design.entriesPerSide;

    for (int e = 0; e < h; ++e)
    {
        float offsets[4];
        for (int j = 0; j < 4; ++j)
        {
            const float magnitude = levelOffsetMagnitude (design, 4 * e + j);
            // Even lanes take the positive value and odd lanes the negative one, so type 0's entry
            // 0 becomes {2.9, -2.937, 2.974, -3.011}.
            offsets[j] = (j % 2 == 0) ? magnitude : -magnitude;
        }

        network.earlyTimes[e] = fourFrom (design.tapTimes + 4 * e) * rate;
        network.earlyGains[e] = fourFrom (design.tapGains + 4 * e);
        network.earlyLevelOffsets[e] = fourFrom (offsets);

        // Entry h + e repeats entry e's times and gains and differs only in the sign of its level
        // offsets.
        network.earlyTimes[h + e] = network.earlyTimes[e];
        network.earlyGains[h + e] = network.earlyGains[e];
        network.earlyLevelOffsets[h + e] = -network.earlyLevelOffsets[e];
    }
}

void fillCombs (ReverbNetwork& network, const NetworkDesign& design, Float4 rate)
{
    const int p = design.combPairs;

    for (int m = 0; m < p; ++m)
    {
        const Float4 base = fourFrom (combBaseTimes[m]);

        // In this mode both sides get the offset before scaling: the left combs in lanes 1 and 3,
        // the right combs in lanes 0 and 2.
        if (design.combOffset == CombOffset::alternatingLanes)
        {
            const float o = design.combOffsetSeconds;
            network.combTimes[m] = (base + make4 (0.0f, o, 0.0f, o)) * rate;
            network.combTimes[p + m] = (base + make4 (o, 0.0f, o, 0.0f)) * rate;
        }
        else
        {
            network.combTimes[m] = base * rate;
            // At a rate of 48000, type 1's right combs lie 0.00043 x 48000 = 20.64 samples beyond
            // the left ones.
            network.combTimes[p + m] = base * rate + splat (design.combOffsetSeconds) * rate;
        }
    }
}
} // namespace

ReverbNetwork::~ReverbNetwork()
{
    release();
}

bool ReverbNetwork::build (int type, Float4 rate)
{
    release();

    const NetworkDesign& design = designOf (type);
    const auto entries = (std::size_t) (2 * design.entriesPerSide);
    const auto combs = (std::size_t) (2 * design.combPairs);

    earlyTimes = allocFloat4 (entries);
    earlyGains = allocFloat4 (entries);
    earlyLevelOffsets = allocFloat4 (entries);
    combTimes = allocFloat4 (combs);

    // Any partial allocation is undone as a whole, so the network holds either every table or
    // none, and hasTables reports which.
    if (earlyTimes == nullptr || earlyGains == nullptr || earlyLevelOffsets == nullptr || combTimes == nullptr)
    {
        release();
        return false;
    }

    // The counts are set only once every table exists, so a failed build leaves them at zero.
    earlyEntryCount = (unsigned) entries;
    combCount = (unsigned) combs;
    fillEarlyTaps (*this, design, rate);
    diffuserTimes = design.diffuserTimes * rate;
    diffuserGains = design.diffuserGains;
    fillCombs (*this, design, rate);
    // Each comb gets one over the total comb count: 1/10 for types 0 and 1, and 1/8 for type 2.
    combGain = splat (1.0f / (float) (design.combPairs + design.combPairs));
    modulatedTimes = make4 (0.0223f, 0.0227f, 0.0229f, 0.0233f) * rate;
    return true;
}

void ReverbNetwork::release() noexcept
{
    // Each pointer is freed and set to null through its address, so a later release or the
    // destructor finds only null pointers.
    for (Float4** table : { &earlyTimes, &earlyGains, &earlyLevelOffsets, &combTimes })
    {
        freeAligned (*table);
        *table = nullptr;
    }

    earlyEntryCount = 0;
    combCount = 0;
}
