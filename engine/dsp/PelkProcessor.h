#pragma once

#include "engine/LinearSmoother.h"
#include "engine/dsp/BandCompressor.h"

#include <array>

// The master section: input drive, a three-band split per channel, a stereo compressor per
// band, weighted band sum, a compressor on the sum and an output law that depends on the
// compression mode. Two sets of four compressors (set A with look-ahead, set B without), one
// active at a time. Lives by value in its owner; allocates only at construction.
class PelkProcessor
{
public:
    // Two doubles side by side: the left and right channel of a stereo crossover.
    using Double2 = double __attribute__ ((vector_size (16)));

    // Band split: two cascades of four one-poles (1698 Hz and 3510 Hz) in double precision, of
    // one channel (Value double) or of both side by side (Value Double2, lane-wise the same
    // arithmetic); low + mid + high equals the input three samples earlier.
    template <typename Value>
    struct CrossoverOf
    {
        struct Bands
        {
            Value low, mid, high;
        };

        // Coefficients for the rate; states and history back to zero.
        void prepare (int sampleRate) noexcept
        {
            *this = CrossoverOf {};
            c1 = Value {} + coefficientAt (1698.0, sampleRate);
            c2 = Value {} + coefficientAt (3510.0, sampleRate);
        }

        Bands split (Value x) noexcept
        {
            // Keeps the one-pole chains out of the denormal range in silence.
            constexpr double antiDenormal = 2.3283064365386963e-10; // 2^-32

            const Value x3 = h3;
            h3 = h2;
            h2 = h1;
            h1 = x;

            s0 = ((x - s0) * c1 + antiDenormal) + s0;
            s1 = (s0 - s1) * c1 + s1;
            s2 = (s1 - s2) * c1 + s2;
            s3 = (s2 - s3) * c1 + s3;

            t0 = ((x - t0) * c2 + antiDenormal) + t0;
            t1 = (t0 - t1) * c2 + t1;
            t2 = (t1 - t2) * c2 + t2;
            t3 = (t2 - t3) * c2 + t3;

            const Value low = s3;
            const Value high = x3 - t3;
            return { low, x3 - (high + low), high };
        }

        Value c1 {}, s0 {}, s1 {}, s2 {}, s3 {};
        Value c2 {}, t0 {}, t1 {}, t2 {}, t3 {};
        Value h1 {}, h2 {}, h3 {};
    };

    using Crossover = CrossoverOf<double>;
    using StereoCrossover = CrossoverOf<Double2>;

    enum Slot
    {
        lowSlot = 0,
        midSlot = 1,
        highSlot = 2,
        sumSlot = 3,
        slotCount = 4
    };

    // Thresholds (dB) and ratios of the four slots, as last computed by updateBands.
    struct BandValues
    {
        std::array<float, slotCount> thresholds;
        std::array<float, slotCount> ratios;
    };

    explicit PelkProcessor (float sampleRate);
    PelkProcessor (const PelkProcessor&) = delete;
    PelkProcessor& operator= (const PelkProcessor&) = delete;

    // Returns whether the rate moved by more than 1 Hz; if so the crossovers restart from
    // silence and every compressor is re-rated.
    bool setSampleRate (float newRate) noexcept;

    // Brings the seven smoothers to rest at their targets.
    void resetSmoothers() noexcept;

    // Back to silence: crossovers and compressor rings and detectors start from zero; settings
    // and smoothers stay.
    void clear() noexcept;

    // Drive target 1.99 x + 0.01 for x in 0..1.
    void setDrive (float x) noexcept;
    // At least 0.5 is on: automatic make-up in the band compressors and the compressed output law.
    void setCompressionMode (float x) noexcept;
    // At least 0.5 selects set A (look-ahead), else set B.
    void setBandSet (float x) noexcept;
    void selectBandSet() noexcept;

    // Thresholds and ratios of the active compressors from the current compression amount.
    void updateBands() noexcept;

    // In place is allowed (outputs equal to inputs). A null right input reads as silence; a
    // null right output is not written.
    // Once silence has settled, silent blocks cost next to nothing and give the same output.
    void process (const float* inL, const float* inR, float* outL, float* outR, int n) noexcept;

    // Targets set by the owner; all ramp over 256 samples.
    LinearSmoother bassWeight;
    LinearSmoother midWeight;
    LinearSmoother trebleWeight;
    LinearSmoother drive;
    LinearSmoother outputGain;
    LinearSmoother compressionAmount;
    LinearSmoother makeupAmount;

    float getSampleRate() const noexcept { return sampleRate; }
    // Lane 0 is the left channel, lane 1 the right.
    const StereoCrossover& getCrossover() const noexcept { return crossover; }
    const BandValues& getBandValues() const noexcept { return bandValues; }
    const BandCompressor& getActiveSlot (int slot) const noexcept { return *activeSlots[(size_t) slot]; }

private:
    static double coefficientAt (double hz, int sampleRate) noexcept;

    struct Frame
    {
        float left, right;
    };

    // What a sample of silence can change, compared bit for bit; the side chains are followed
    // on their own, as only their effect on the gain has to stand still.
    struct SignalState
    {
        StereoCrossover crossover;
        std::array<DetectorEnvelope, slotCount> envelopes;
    };

    // The settings the output of a silent block depends on, compared bit for bit.
    using SilentSettings = std::array<float, 11>;

    // A silent sample that changed nothing, with its settings and the frame it gave: while the
    // input stays silent and nothing has moved, every further sample gives that frame again.
    // Written and read by process alone, on the audio thread.
    struct SettledSilence
    {
        bool reached = false;
        SignalState state;
        SilentSettings settings;
        Frame frame;
    };

    // The smoothed settings of one frame, with the compression amount's two factors.
    struct FrameSettings
    {
        float gain, drive, bass, mid, treble;
        float sumFactor, outputLaw;
    };

    // Drive times the three bands of each channel.
    struct BandFrame
    {
        float left[3], right[3];
    };

    // The longest run of frames the compressors take in one step while the settings stand still.
    static constexpr int runFrames = 64;

    FrameSettings nextSettings() noexcept;
    BandFrame splitBands (float inLeft, float inRight, float d) noexcept;
    static float sumOfBands (float low, float mid, float high, const FrameSettings& settings) noexcept;
    static float output (float sum, const FrameSettings& settings) noexcept;
    Frame processFrame (float inLeft, float inRight) noexcept;
    void processSteadyRun (const float* inL, const float* inR, float* outL, float* outR, int n) noexcept;
    void processFrames (const float* inL, const float* inR, float* outL, float* outR, int n) noexcept;
    bool settingsAreRamping() const noexcept;
    bool isIdleBlock (const float* inL, const float* inR, int n) const noexcept;
    bool silenceIsSettled() const noexcept;
    SignalState signalState() const noexcept;
    SilentSettings silentSettings() const noexcept;
    bool delaysAreSteady() const noexcept;
    bool sideChainsAreQuiet() const noexcept;
    bool sideChainsStayQuiet (int n) const noexcept;
    void configureBandCompressors() noexcept;
    void setTimesOfActiveBandSlots() noexcept;
    float attackFactor() const noexcept;
    float releaseFactor() const noexcept;
    float ratioFactor() const noexcept;
    bool compressionModeOn() const noexcept { return compressionMode >= 0.5f; }
    template <typename Function>
    void forEachCompressor (Function&& f);

    float sampleRate;
    float bandSetSwitch = 1.0f;
    StereoCrossover crossover;
    float attackCharacter = 0.5f;
    float releaseCharacter = 0.5f;
    float ratioCharacter = 0.5f;
    float compressionMode = 1.0f;
    BandValues bandValues;
    // The compression amount the active compressors were last set from, valid while
    // activeBandsCurrent; a band-set switch clears it.
    float activeBandsAmount = 0.0f;
    bool activeBandsCurrent = false;
    std::array<BandCompressor*, slotCount> activeSlots {};
    std::array<BandCompressor, slotCount> setB;
    std::array<BandCompressor, slotCount> setA;
    SettledSilence settledSilence {};
};
