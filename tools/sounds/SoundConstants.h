#pragma once

namespace SoundConstants
{
constexpr double sampleRate = 44100.0;
constexpr double pi = 3.14159265358979323846;

inline int framesFor (double seconds)
{
    return static_cast<int> (seconds * sampleRate + 0.5);
}
} // namespace SoundConstants

namespace SoundConstants
{
// The value of a setting for a strike of the given strength (0 softest, 1 hardest).
inline double byStrength (double soft, double hard, double strength)
{
    return soft + (hard - soft) * strength;
}
} // namespace SoundConstants
