/*
 * Renders modes as two-pole resonators driven by an excitation signal and added into an output.
 * heardFromElsewhere derives a second bank with the same frequencies and decays but new signs and
 * levels, which renderInto uses for a second channel.
 */
#include "tools/sounds/ModalBank.h"

#include "tools/sounds/SoundConstants.h"

#include <cmath>

namespace
{
constexpr double highestFrequency = 0.45 * SoundConstants::sampleRate;
const double sixtyDecibels = std::log (1000.0);
} // namespace

void ModalBank::addMode (double frequency, double decaySeconds, double amplitude)
{
    // Modes at or above 0.45 of the sample rate, at or below 0 Hz, or with no positive decay time
    // are dropped without notice.
    if (frequency > 0.0 && frequency < highestFrequency && decaySeconds > 0.0)
        modeList.push_back ({ frequency, decaySeconds, amplitude });
}

ModalBank ModalBank::heardFromElsewhere (RandomSource& random, double minimumScale) const
{
    ModalBank other;
    for (const auto& mode : modeList)
    {
        // About three modes in ten flip sign, and each level is scaled by a draw between
        // minimumScale and 1.
        const auto sign = random.chance (0.3) ? -1.0 : 1.0;
        other.modeList.push_back ({ mode.frequency, mode.decaySeconds,
                                    mode.amplitude * sign * random.range (minimumScale, 1.0) });
    }
    return other;
}

void ModalBank::render (const std::vector<double>& excitation, std::vector<double>& out) const
{
    for (const auto& mode : modeList)
        renderMode (mode, excitation, out);
}

void ModalBank::renderInto (Take& take, const std::vector<double>& excitation, RandomSource& random) const
{
    render (excitation, take.channels[0]);
    if (take.channelCount() > 1)
        heardFromElsewhere (random, 0.5).render (excitation, take.channels[1]);
}

// Two-pole resonator whose impulse response is amplitude * r^(n-1) * sin (w n).
void ModalBank::renderMode (const Mode& mode, const std::vector<double>& excitation,
                            std::vector<double>& out)
{
    const auto w = 2.0 * SoundConstants::pi * mode.frequency / SoundConstants::sampleRate;
    // r is the per-sample decay: r raised to decaySeconds times the sample rate is 1/1000, a fall
    // of 60 dB.
    const auto r = std::exp (-sixtyDecibels / (mode.decaySeconds * SoundConstants::sampleRate));
    const auto a1 = 2.0 * r * std::cos (w);
    const auto a2 = -r * r;
    const auto b1 = mode.amplitude * std::sin (w);

    double y1 = 0.0, y2 = 0.0, previousInput = 0.0;
    const auto length = out.size();
    for (size_t i = 0; i < length; ++i)
    {
        const auto y = a1 * y1 + a2 * y2 + b1 * previousInput;
        // The input is used one sample late. Past the end of excitation it is zero, so each mode
        // rings on freely to the end of out.
        previousInput = i < excitation.size() ? excitation[i] : 0.0;
        y2 = y1;
        y1 = y;
        out[i] += y;
    }
}
