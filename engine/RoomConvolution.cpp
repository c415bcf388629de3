#include "engine/RoomConvolution.h"

void RoomConvolution::loadImpulseResponse (const void* data, size_t size)
{
    convolution.loadImpulseResponse (data, size, juce::dsp::Convolution::Stereo::yes,
                                     juce::dsp::Convolution::Trim::no, 0,
                                     juce::dsp::Convolution::Normalise::yes);
}

void RoomConvolution::prepare (double sampleRate)
{
    convolution.prepare ({ sampleRate, (juce::uint32) partitionFrames, 2 });
    zeroSlice.setSize (2, partitionFrames);
    prepared = true;
    reset();
}

void RoomConvolution::reset() noexcept
{
    convolution.reset();
    framesUntilStateIsZero = 0;
    framesSkippedInCycle = 0;
}

void RoomConvolution::process (float* left, float* right, int numFrames) noexcept
{
    if (! prepared)
        return;

    for (int start = 0; start < numFrames; start += partitionFrames)
    {
        const int length = juce::jmin (partitionFrames, numFrames - start);
        float* sliceLeft = left + start;
        float* sliceRight = right + start;

        if (! isSilent (sliceLeft, sliceRight, length))
            framesUntilStateIsZero = silentFramesToForgetInput();
        else if (framesUntilStateIsZero == 0)
        {
            // Silence in, a zero state: the output is the silent input itself.
            framesSkippedInCycle = (framesSkippedInCycle + length) % engineCycleFrames;
            continue;
        }
        else
            framesUntilStateIsZero = juce::jmax (0, framesUntilStateIsZero - length);

        catchUpSkippedFrames();
        convolveSlice (sliceLeft, sliceRight, length);
    }
}

// The convolution keeps past input for the response's length rounded up to whole blocks, plus
// the block being filled, an overlap and an output block: four cycles cover them. Asked each
// time, as a response that arrives late from the loader can be longer.
int RoomConvolution::silentFramesToForgetInput() const noexcept
{
    return convolution.getCurrentIRSize() + 4 * engineCycleFrames;
}

void RoomConvolution::convolveSlice (float* left, float* right, int numFrames) noexcept
{
    float* channels[] = { left, right };
    juce::dsp::AudioBlock<float> block (channels, 2, (size_t) numFrames);
    convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
}

// Feeds the zeros the convolution missed within its current cycle, so its blocks line up again
// with the host's frames as if it had never stopped: the output stays the same to the bit.
void RoomConvolution::catchUpSkippedFrames() noexcept
{
    while (framesSkippedInCycle > 0)
    {
        const int length = juce::jmin (partitionFrames, framesSkippedInCycle);
        zeroSlice.clear();
        convolveSlice (zeroSlice.getWritePointer (0), zeroSlice.getWritePointer (1), length);
        framesSkippedInCycle -= length;
    }
}

bool RoomConvolution::isSilent (const float* left, const float* right, int numFrames) noexcept
{
    for (int i = 0; i < numFrames; ++i)
        if (left[i] != 0.0f || right[i] != 0.0f)
            return false;
    return true;
}
