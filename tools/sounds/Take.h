#pragma once

#include <cstddef>
#include <vector>

// One performance of a pad, before it is finished: one buffer per channel, all of one length,
// at the instrument's sample rate.
struct Take
{
    Take (int channelCount, int frames)
        : channels (static_cast<std::size_t> (channelCount), std::vector<double> (static_cast<std::size_t> (frames), 0.0))
    {
    }

    int frames() const { return static_cast<int> (channels.front().size()); }
    int channelCount() const { return static_cast<int> (channels.size()); }

    std::vector<std::vector<double>> channels;
};
