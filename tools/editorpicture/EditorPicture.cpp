// Paints the plug-in window without a display: at rest (editor-1x.png, editor-2x.png), in use,
// with a pad struck, its card open and sound on the scope and meters (editor-in-use-1x.png,
// editor-in-use-2x.png), and with the room picker's list open (editor-in-use-picker-1x.png,
// editor-in-use-picker-2x.png). Usage: plim_editor_picture <output folder>
#include "editor/PlimAudioProcessorEditor.h"

#include <cmath>
#include <iostream>

namespace
{
constexpr int struckPad = 6;

bool writePicture (PlimAudioProcessorEditor& editor, int scale, const juce::File& file)
{
    juce::Image image (juce::Image::ARGB, editor.getWidth() * scale, editor.getHeight() * scale, true);
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale ((float) scale));
        editor.paintEntireComponent (g, true);
    }

    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}

bool writeBothScales (PlimAudioProcessorEditor& editor, const juce::File& folder, const juce::String& name)
{
    return writePicture (editor, 1, folder.getChildFile (name + "-1x.png"))
           && writePicture (editor, 2, folder.getChildFile (name + "-2x.png"));
}

// A few ticks of a drum hit as the engine would publish it: a struck pad, output peaks and a
// decaying stereo burst in the scope ring.
void playSomething (PlimAudioProcessor& processor, PlimAudioProcessorEditor& editor)
{
    for (int i = 0; i < PlimAudioProcessor::scopeLength; ++i)
    {
        const auto t = (float) i / (float) PlimAudioProcessor::scopeLength;
        const auto envelope = std::exp (-3.0f * t);
        const auto left = 0.6f * envelope * std::sin (40.0f * t);
        const auto right = 0.5f * envelope * std::sin (40.0f * t + 0.8f);
        auto& frame = processor.scopeBuffer[(size_t) i];
        frame.left.store (left);
        frame.right.store (right);
        frame.block.store (1);
    }

    processor.sampler.padTriggered[struckPad].store (1);
    processor.peakLeft.store (0.7f);
    processor.peakRight.store (0.5f);
    editor.timerCallback();
    editor.padClicked (struckPad);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: plim_editor_picture <output folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();

    PlimAudioProcessor processor;
    bool written = false;
    {
        PlimAudioProcessorEditor editor (processor);
        written = writeBothScales (editor, folder, "editor");
        playSomething (processor, editor);
        written = written && writeBothScales (editor, folder, "editor-in-use");
        editor.padCards[struckPad].hide();
        editor.roomList.revealButtonClicked (&editor.roomList.face);
        written = written && writeBothScales (editor, folder, "editor-in-use-picker");
    }

    if (! written)
        std::cerr << "could not write the pictures into " << folder.getFullPathName() << "\n";

    return written ? 0 : 1;
}
