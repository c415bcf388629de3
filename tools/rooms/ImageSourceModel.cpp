/*
 * Renders the early response at one microphone. axisImages lists the mirror images along each
 * axis, and every x, y, z triple is one image source. Images past the early window are dropped,
 * and each remaining one is added as a windowed-sinc impulse to a buffer kept per total bounce
 * count. dullByBounces then folds those buffers so that an image with k bounces passes through the
 * wall low pass k times.
 */
#include "tools/rooms/ImageSourceModel.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr int sincHalfWidth = 8;

double blackman (double x) // x in [-1, 1]
{
    // Weight 1 at x = 0 and 0.42 − 0.5 + 0.08 = 0 at x = ±1, so the kernel fades out at its edges.
    return 0.42 + 0.5 * std::cos (pi * x) + 0.08 * std::cos (2.0 * pi * x);
}

void addBandLimitedImpulse (std::vector<double>& signal, double position, double amplitude)
{
    const auto centre = (int) std::floor (position);
    // Sixteen taps around the position: for 100.3 they are 93 .. 108, at offsets −7.3 .. 7.7. Taps
    // outside the signal are skipped, so impulses near its ends lose part of their kernel.
    for (int i = centre - sincHalfWidth + 1; i <= centre + sincHalfWidth; ++i)
    {
        if (i < 0 || i >= (int) signal.size())
            continue;

        const double offset = (double) i - position;
        // A tap exactly on the position takes the sinc's limit of 1 instead of dividing 0 by 0.
        const double sinc = std::abs (offset) < 1.0e-12 ? 1.0 : std::sin (pi * offset) / (pi * offset);
        signal[(size_t) i] += amplitude * sinc * blackman (offset / (double) sincHalfWidth);
    }
}

double distance (const Point3& a, const Point3& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt (dx * dx + dy * dy + dz * dz);
}

double power (double base, int exponent)
{
    double result = 1.0;
    for (int i = 0; i < exponent; ++i)
        result *= base;
    return result;
}
} // namespace

ImageSourceModel::ImageSourceModel (const RoomDescription& r, double rate) : room (r), sampleRate (rate)
{
}

double ImageSourceModel::directTime (const Point3& microphone) const
{
    return distance (room.source, microphone) / speedOfSound;
}

std::vector<ImageSourceModel::AxisImage> ImageSourceModel::axisImages (double length, double source, double reach) const
{
    // Image n, u sits at (1 - 2u) source + 2 n length and has bounced |n - u| times off the
    // wall at 0 and |n| times off the wall at length.
    const int maxOrder = (int) std::ceil (reach / (2.0 * length)) + 1;
    std::vector<AxisImage> images;
    for (int n = -maxOrder; n <= maxOrder; ++n)
        for (int u = 0; u <= 1; ++u)
            images.push_back ({ (1 - 2 * u) * source + 2.0 * n * length, std::abs (n - u) + std::abs (n) });
    return images;
}

double ImageSourceModel::windowWeight (double delayAfterDirect) const
{
    // Full strength for the first 60 % of the early window, then a raised-cosine fade.
    const double fadeStart = 0.6 * room.earlyReflectionTime;
    if (delayAfterDirect <= fadeStart)
        return 1.0;
    if (delayAfterDirect >= room.earlyReflectionTime)
        return 0.0;
    const double phase = (delayAfterDirect - fadeStart) / (room.earlyReflectionTime - fadeStart);
    return 0.5 + 0.5 * std::cos (pi * phase);
}

std::vector<double> ImageSourceModel::dullByBounces (std::vector<std::vector<double>>& byBounces) const
{
    // Runs the k-bounce reflections through the wall filter k times, nested from the most
    // bounced down: acc = filter (acc) + reflections of one bounce fewer.
    const double coefficient = std::exp (-2.0 * pi * room.bounceCutoff / sampleRate);
    auto accumulated = byBounces.back();
    // The highest-bounce buffer is filtered once per step down, maxBounces times in all, and the
    // state restarts at zero on each pass; with only a zero-bounce buffer, the loop does not run.
    for (auto k = (int) byBounces.size() - 2; k >= 0; --k)
    {
        double state = 0.0;
        for (size_t i = 0; i < accumulated.size(); ++i)
        {
            state = (1.0 - coefficient) * accumulated[i] + coefficient * state;
            accumulated[i] = state + byBounces[(size_t) k][i];
        }
    }
    return accumulated;
}

std::vector<double> ImageSourceModel::render (const Point3& microphone, double timeOrigin, double referenceDistance,
                                              int frames) const
{
    const double direct = directTime (microphone);
    // No image farther than this can arrive inside the early window, and this bounds how many
    // images each axis needs.
    const double reach = (direct + room.earlyReflectionTime) * speedOfSound;

    const auto xs = axisImages (room.size.x, room.source.x, reach);
    const auto ys = axisImages (room.size.y, room.source.y, reach);
    const auto zs = axisImages (room.size.z, room.source.z, reach);

    int maxBounces = 0;
    for (const auto& x : xs)
        for (const auto& y : ys)
            for (const auto& z : zs)
                maxBounces = std::max (maxBounces, x.bounces + y.bounces + z.bounces);

    std::vector<std::vector<double>> byBounces ((size_t) maxBounces + 1, std::vector<double> ((size_t) frames, 0.0));

    for (const auto& x : xs)
        for (const auto& y : ys)
            for (const auto& z : zs)
            {
                const double d = distance ({ x.position, y.position, z.position }, microphone);
                const double arrival = d / speedOfSound;
                const double weight = windowWeight (arrival - direct);
                if (weight <= 0.0)
                    continue;

                const double gain = power (room.reflectance.x, x.bounces) * power (room.reflectance.y, y.bounces)
                                    * power (room.reflectance.z, z.bounces);
                // Amplitude falls as 1 / d, scaled so that a path of referenceDistance metres with
                // no bounces has amplitude 1.
                const double amplitude = weight * gain * referenceDistance / d;
                addBandLimitedImpulse (byBounces[(size_t) (x.bounces + y.bounces + z.bounces)],
                                       (arrival - timeOrigin) * sampleRate, amplitude);
            }

    return dullByBounces (byBounces);
}
