#pragma once

#include <string>
#include <vector>

// The instrument exactly as the plug-in embeds it: the description's keysets and every take,
// decoded frame by frame by the engine's own packed-sample decoder.
struct DecodedTake
{
    int channels = 0;
    std::vector<std::vector<float>> channelData;

    int frames() const { return (int) channelData.front().size(); }
    float peak() const;
    // The channels summed, as one signal.
    std::vector<double> mixed() const;
};

struct EmbeddedPad
{
    std::string title;
    std::string path;
    int midiKey = -1;
    bool hasPlayMode = false;
    double overlap = 0.0;
    std::vector<DecodedTake> takes; // in the numbered order the builder loads them
};

struct EmbeddedKit
{
    int archiveBytes = 0;
    std::vector<EmbeddedPad> pads; // in the description's keyset order

    // Decoded once per test run.
    static const EmbeddedKit& get();
};
