/*
 * Drives one processor instance offline: schedule lists the note-ons, render feeds them through
 * processBlock block by block and gathers the stereo output, and writeWav stores it. The one
 * sampleRate is used for the strike timing, the processor and the WAV header alike.
 */
#include "engine/PlimAudioProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <vector>

// Usage: plim_render_kit <out.wav>
// Strikes every pad at four velocities, one note after another, through the whole plug-in
// (sampler, rooms, reverb, master section) and writes the output as a 24-bit stereo WAV file.
namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;
constexpr int pads = 12;
constexpr int velocities[] = { 32, 64, 96, 127 };
constexpr int firstNote = 60; // pad 0
constexpr double secondsPerNote = 0.6;
constexpr double tailSeconds = 2.0;

struct Strike
{
    int frame, note, velocity;
};

// Strike i falls at i × 0.6 s, pad by pad with all four velocities per pad: 12 × 4 = 48 strikes,
// the last at 47 × 0.6 × 44100 = 1243620 frames.
std::vector<Strike> schedule()
{
    std::vector<Strike> strikes;
    for (int pad = 0; pad < pads; ++pad)
        for (auto velocity : velocities)
            strikes.push_back ({ (int) (strikes.size() * secondsPerNote * sampleRate), firstNote + pad, velocity });
    return strikes;
}

juce::AudioBuffer<float> render (const std::vector<Strike>& strikes)
{
    PlimAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);

    // Needs at least one strike. With the schedule above this is 1243620 + 88200 = 1331820 frames,
    // so the last block holds 1331820 − 2601 × 512 = 108 frames.
    const auto totalFrames = strikes.back().frame + (int) (tailSeconds * sampleRate);
    juce::AudioBuffer<float> output (2, totalFrames);
    juce::AudioBuffer<float> block (2, blockSize);
    for (int start = 0; start < totalFrames; start += blockSize)
    {
        const auto frames = std::min (blockSize, totalFrames - start);
        juce::MidiBuffer midi;
        // Each note-on goes into the block that holds its frame, at its offset within that block;
        // no note-offs are sent.
        for (const auto& strike : strikes)
            if (strike.frame >= start && strike.frame < start + frames)
                midi.addEvent (juce::MidiMessage::noteOn (1, strike.note, (juce::uint8) strike.velocity), strike.frame - start);

        // The last block is shrunk to the frames that remain, without reallocating, and every
        // block is cleared so the processor starts from a silent buffer.
        block.setSize (2, frames, false, false, true);
        block.clear();
        processor.processBlock (block, midi);
        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, block, channel, 0, frames);
    }
    processor.releaseResources();
    return output;
}

bool writeWav (const juce::AudioBuffer<float>& audio, const juce::File& file)
{
    // FileOutputStream writes after any existing content, so an old file is removed first.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (! stream->openedOk())
        return false;

    juce::WavAudioFormat format;
    // Until this succeeds the stream still belongs to the unique_ptr, which deletes it on either
    // early return.
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), sampleRate, 2, 24, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: plim_render_kit <out.wav>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    if (! writeWav (render (schedule()), file))
    {
        std::cerr << "could not write " << file.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
