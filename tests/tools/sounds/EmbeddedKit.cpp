/*
 * Decodes the instrument archive that the plug-in embeds into plain take data for the tests. load
 * opens the archive, reads instrument.json and hands each keyset to loadPad. loadPad probes
 * numbered take files from 1 upward and runs each file it finds through decode. get keeps the
 * result in a function-local static, so decoding runs once per process and later calls share one
 * kit. When the archive fails to open or holds no description, the kit has its archive size but no
 * pads.
 */
#include "EmbeddedKit.h"

#include "engine/sampler/PackedSampleDecoder.h"
#include "engine/sampler/QVUnarchiver.h"
#include "resources/EmbeddedResources.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace
{
DecodedTake decode (const std::uint8_t* sample)
{
    PackedSampleDecoder decoder;
    decoder.start (sample);
    DecodedTake take;
    take.channels = decoder.header.channels;
    // Each channel gets a zeroed buffer of frames values; the header is only read after start.
    take.channelData.assign ((size_t) take.channels, std::vector<float> (decoder.header.frames));
    float frame[PackedSampleDecoder::maxChannels] = {};
    for (std::uint32_t i = 0; i < decoder.header.frames; ++i)
    {
        // decodeFrame fills the next frame for every channel, and only the first take.channels
        // entries of frame are copied.
        decoder.decodeFrame (frame);
        for (int c = 0; c < take.channels; ++c)
            take.channelData[(size_t) c][i] = frame[c];
    }
    return take;
}

std::string numberedName (const std::string& path, int number)
{
    // With no '/', find_last_of returns npos, and npos + 1 wraps to 0, so the whole path becomes
    // the stem.
    const auto stem = path.substr (path.find_last_of ('/') + 1);
    // Numbers below 10 get a leading zero: ("SOFA/S_SOFA", 3) gives "S_SOFA03.mpk" and 12 gives
    // "S_SOFA12.mpk".
    return stem + (number < 10 ? "0" : "") + std::to_string (number) + ".mpk";
}

EmbeddedPad loadPad (const juce::var& keyset, const QVUnarchiver& archive)
{
    EmbeddedPad pad;
    pad.title = keyset["title"].toString().toStdString();
    pad.path = keyset["path"].toString().toStdString();
    pad.midiKey = (int) keyset["midi_key"];
    pad.overlap = (double) keyset["overlap"];
    // Only the presence of playmode is recorded, not its value.
    pad.hasPlayMode = keyset.hasProperty ("playmode");
    // Probing stops at the first number with no file, so a gap ends the list and a missing 01
    // leaves the pad with no takes.
    for (int number = 1;; ++number)
    {
        std::uint32_t size = 0;
        const auto* sample = archive.findFile (numberedName (pad.path, number).c_str(), size);
        if (sample == nullptr)
            break;
        pad.takes.push_back (decode (sample));
    }
    return pad;
}

EmbeddedKit load()
{
    EmbeddedKit kit;
    // The size is set before opening, so it is reported even when loading fails.
    kit.archiveBytes = EmbeddedResources::instr_qvaSize;

    QVUnarchiver archive (nullptr);
    if (! archive.openArchive (EmbeddedResources::instr_qva, (size_t) EmbeddedResources::instr_qvaSize))
        return kit;

    std::uint32_t size = 0;
    const auto* json = archive.findFile ("instrument.json", size);
    if (json == nullptr)
        return kit;

    const auto description = juce::JSON::parse (juce::String::fromUTF8 ((const char*) json, (int) size));
    // A description with no keysets array yields no pads.
    if (const auto* keysets = description["keysets"].getArray())
        for (const auto& keyset : *keysets)
            kit.pads.push_back (loadPad (keyset, archive));
    return kit;
}
} // namespace

float DecodedTake::peak() const
{
    // The largest absolute sample over all channels; a take with no samples gives 0.
    float peak = 0.0f;
    for (const auto& channel : channelData)
        for (auto value : channel)
            peak = std::max (peak, std::abs (value));
    return peak;
}

std::vector<double> DecodedTake::mixed() const
{
    // The length comes from the first channel; decode gives every channel the same frame count.
    std::vector<double> sum ((size_t) frames(), 0.0);
    for (const auto& channel : channelData)
        for (size_t i = 0; i < sum.size(); ++i)
            sum[i] += channel[i];
    return sum;
}

const EmbeddedKit& EmbeddedKit::get()
{
    // The function-local static is built on the first call, and C++ runs that initialisation once
    // even with concurrent callers.
    static const EmbeddedKit kit = load();
    return kit;
}
