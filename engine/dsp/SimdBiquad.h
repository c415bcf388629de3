#pragma once

#include "engine/dsp/Float4Ops.h"

#include <cstdint>

// Second-order IIR filter on four lanes (transposed direct form II), with five cookbook types,
// 256-step linear ramps of frequency, Q and gain (coefficients recomputed every sample while
// one runs) and a bypass that morphs the filter into an identity over 256 samples. Single
// precision throughout; lives by value inside its owner and allocates nothing.
class SimdBiquad
{
public:
    enum FilterType : std::int32_t
    {
        highPass = 0,
        lowShelf = 1,
        peak = 2,
        highShelf = 3,
        lowPass = 4
    };

    // Normalised so that a0 = 1.
    struct Coefficients
    {
        Float4 b0 {}, b1 {}, b2 {}, a1 {}, a2 {};
    };

    // A linear ramp per lane; a finished ramp holds its target.
    struct Ramp
    {
        static constexpr std::int32_t steps = 256;

        Float4 current {};
        Float4 target {};
        Float4 step {};
        std::int32_t countdown = 0;
        std::int32_t length = steps;

        void start (Float4 newTarget) noexcept;
        void settleAt (Float4 value) noexcept;
        void bringToRest() noexcept;
        Float4 advance() noexcept;
        Float4 valueInForce() const noexcept { return countdown > 0 ? current : target; }
        bool isRunning() const noexcept { return countdown > 0; }
    };

    SimdBiquad() noexcept;

    // Stores the rate and redesigns at once, so no coefficient stays tuned for the old rate.
    void setSampleRate (Float4 hz) noexcept;

    void setFrequency (Float4 hz) noexcept { frequencyRamp.start (hz); }
    void setQ (Float4 q) noexcept { qRamp.start (q); }

    // Linear amplitude factor, not dB.
    void setGain (Float4 linearGain) noexcept { gainRamp.start (linearGain); }

    // Types outside 0..4 keep the last valid design.
    void setFilterType (std::int32_t type) noexcept;

    void setBypassed (bool shouldBeBypassed) noexcept;
    bool isBypassed() const noexcept { return bypassed; }

    // No ramp runs and the selected type is in force: a tick changes only the state.
    bool isSettled() const noexcept { return ! needsUpdate(); }

    // Silences the state and brings every ramp to rest on its target, with the design there.
    void reset() noexcept;

    // Advances the ramps the design in force reads and recomputes the live coefficients.
    void updateCoefficients() noexcept;

    Float4 tick (Float4 x) noexcept;

    // One stereo sample: lanes 0 and 1 of each side filtered together, results broadcast.
    void tick (Float4& left, Float4& right) noexcept;

    const Coefficients& getCoefficients() const noexcept { return coefficients; }
    std::int32_t getFilterType() const noexcept { return filterType; }
    const Ramp& getFrequencyRamp() const noexcept { return frequencyRamp; }
    const Ramp& getQRamp() const noexcept { return qRamp; }
    const Ramp& getGainRamp() const noexcept { return gainRamp; }
    const Ramp& getBypassMorphRamp() const noexcept { return bypassMorphRamp; }

    static Coefficients designPeak (Float4 rate, Float4 hz, Float4 q, Float4 linearGain) noexcept;
    static Coefficients designLowShelf (Float4 rate, Float4 hz, Float4 q, Float4 linearGain) noexcept;
    static Coefficients designHighShelf (Float4 rate, Float4 hz, Float4 q, Float4 linearGain) noexcept;
    static Coefficients designHighPass (Float4 rate, Float4 hz) noexcept;
    static Coefficients designLowPass (Float4 rate, Float4 hz) noexcept;

private:
    bool needsUpdate() const noexcept;
    void redesignWithoutAdvancing() noexcept;

    // Runs the design in force with each ramp's value taken by valueOf (advancing it or not).
    template <typename RampValue>
    void design (RampValue valueOf) noexcept;

    Coefficients coefficients;
    Float4 s1 {}, s2 {};
    Coefficients savedDesign;
    Float4 sampleRate { splat (44100.0f) };
    Ramp frequencyRamp;
    Ramp qRamp;
    Ramp gainRamp;
    Ramp bypassMorphRamp;
    std::int32_t filterType = peak;
    std::int32_t appliedType = lowPass;
    bool bypassed = false;
};
