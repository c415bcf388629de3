#include "engine/FftwFftEngine.h"

#include <juce_dsp/juce_dsp.h>

#include <fftw3.h>

#include <algorithm>
#include <complex>
#include <mutex>

// JUCE declares its FFT back-end interface in juce_FFT.h and defines it in juce_FFT.cpp, whose
// registry every juce::dsp::FFT consults. These definitions are that file's in JUCE 7.0.5, token
// for token, so that this file can add an engine to the same registry; another JUCE version
// needs them compared again.
static_assert (JUCE_MAJOR_VERSION == 7 && JUCE_MINOR_VERSION == 0 && JUCE_BUILDNUMBER == 5,
               "Compare these definitions with this JUCE's juce_FFT.cpp, then update the version");

namespace juce
{
namespace dsp
{

struct FFT::Instance
{
    virtual ~Instance() = default;
    virtual void perform (const Complex<float>* input, Complex<float>* output, bool inverse) const noexcept = 0;
    virtual void performRealOnlyForwardTransform (float*, bool) const noexcept = 0;
    virtual void performRealOnlyInverseTransform (float*) const noexcept = 0;
};

struct FFT::Engine
{
    Engine (int priorityToUse) : enginePriority (priorityToUse)
    {
        auto& list = getEngines();
        list.add (this);
        std::sort (list.begin(), list.end(), [] (Engine* a, Engine* b) { return b->enginePriority < a->enginePriority; });
    }

    virtual ~Engine() = default;

    virtual FFT::Instance* create (int order) const = 0;

    //==============================================================================
    static FFT::Instance* createBestEngineForPlatform (int order)
    {
        for (auto* engine : getEngines())
            if (auto* instance = engine->create (order))
                return instance;

        jassertfalse;  // This should never happen as the fallback engine should always work!
        return nullptr;
    }

private:
    static Array<Engine*>& getEngines()
    {
        static Array<Engine*> engines;
        return engines;
    }

    int enginePriority; // used so that faster engines have priority over slower ones
};

template <typename InstanceToUse>
struct FFT::EngineImpl  : public FFT::Engine
{
    EngineImpl() : FFT::Engine (InstanceToUse::priority)        {}
    FFT::Instance* create (int order) const override            { return InstanceToUse::create (order); }
};

} // namespace dsp
} // namespace juce

namespace
{
// FFTW's planner is not thread-safe; running a plan is.
std::mutex& planLock()
{
    static std::mutex lock;
    return lock;
}

// Input buffers are copies made for the run, so FFTW may overwrite them.
constexpr unsigned planFlags = FFTW_ESTIMATE | FFTW_DESTROY_INPUT;
} // namespace

// One size of transform. Each run copies the caller's data into the plan's own aligned buffers
// and back, so JUCE's in-place calls become out-of-place runs. The buffers make a transform
// usable by one thread at a time, as each juce::dsp::FFT is.
class FftwFftEngine::Transform final : public juce::dsp::FFT::Instance
{
public:
    // Above JUCE's own engines, including its FFTW binding.
    static constexpr int priority = 20;

    static juce::dsp::FFT::Instance* create (int order)
    {
        // A one-point transform is left to JUCE, which defines it as doing nothing.
        if (order < 1 || order > 24)
            return nullptr;
        return new Transform (1 << order);
    }

    ~Transform() override
    {
        const std::lock_guard<std::mutex> lock (planLock());
        for (auto* plan : { realForward, realInverse, complexForward, complexInverse })
            fftwf_destroy_plan (plan);
        fftwf_free (real);
        fftwf_free (spectrumIn);
        fftwf_free (spectrumOut);
    }

    void perform (const juce::dsp::Complex<float>* input, juce::dsp::Complex<float>* output, bool inverse) const noexcept override
    {
        std::copy (input, input + size, asComplex (spectrumIn));
        fftwf_execute (inverse ? complexInverse : complexForward);
        const auto* result = asComplex (spectrumOut);
        if (inverse)
            std::transform (result, result + size, output, [this] (auto bin) { return bin * inverseScale; });
        else
            std::copy (result, result + size, output);
    }

    void performRealOnlyForwardTransform (float* inputOutputData, bool ignoreNegativeFreqs) const noexcept override
    {
        std::copy (inputOutputData, inputOutputData + size, real);
        fftwf_execute (realForward);

        auto* bins = reinterpret_cast<juce::dsp::Complex<float>*> (inputOutputData);
        const auto* result = asComplex (spectrumOut);
        std::copy (result, result + size / 2 + 1, bins);
        if (! ignoreNegativeFreqs)
            for (int i = size / 2 + 1; i < size; ++i)
                bins[i] = std::conj (bins[size - i]);
    }

    void performRealOnlyInverseTransform (float* inputOutputData) const noexcept override
    {
        const auto* bins = reinterpret_cast<const juce::dsp::Complex<float>*> (inputOutputData);
        std::copy (bins, bins + size / 2 + 1, asComplex (spectrumIn));
        fftwf_execute (realInverse);
        for (int i = 0; i < size; ++i)
            inputOutputData[i] = real[i] * inverseScale;
    }

private:
    explicit Transform (int sizeToUse)
        : size (sizeToUse),
          inverseScale (1.0f / (float) sizeToUse)
    {
        const std::lock_guard<std::mutex> lock (planLock());
        real = fftwf_alloc_real ((size_t) size);
        spectrumIn = fftwf_alloc_complex ((size_t) size);
        spectrumOut = fftwf_alloc_complex ((size_t) size);
        realForward = fftwf_plan_dft_r2c_1d (size, real, spectrumOut, planFlags);
        realInverse = fftwf_plan_dft_c2r_1d (size, spectrumIn, real, planFlags);
        complexForward = fftwf_plan_dft_1d (size, spectrumIn, spectrumOut, FFTW_FORWARD, planFlags);
        complexInverse = fftwf_plan_dft_1d (size, spectrumIn, spectrumOut, FFTW_BACKWARD, planFlags);
    }

    static juce::dsp::Complex<float>* asComplex (fftwf_complex* data) noexcept
    {
        return reinterpret_cast<juce::dsp::Complex<float>*> (data);
    }

    const int size;
    const float inverseScale;
    float* real = nullptr;
    fftwf_complex* spectrumIn = nullptr;
    fftwf_complex* spectrumOut = nullptr;
    fftwf_plan realForward = nullptr, realInverse = nullptr, complexForward = nullptr, complexInverse = nullptr;
};

void FftwFftEngine::install()
{
    static juce::dsp::FFT::EngineImpl<Transform> engine;
}
