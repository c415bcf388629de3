#pragma once

// Gives juce::dsp::FFT, and with it every juce::dsp::Convolution, FFTW's transforms in place of
// JUCE's generic fallback. Each transform is planned out of place on aligned buffers of its own
// when it is created, so running it touches neither the heap nor a lock: JUCE's own FFTW binding
// plans in place, where FFTW allocates scratch memory on every run.
class FftwFftEngine
{
public:
    // Registers the engine ahead of JUCE's own; FFTs created afterwards use it. The first call
    // must come before any other thread creates an FFT; later calls do nothing.
    static void install();

    class Transform;
};
