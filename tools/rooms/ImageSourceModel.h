#pragma once

#include "tools/rooms/RoomDescription.h"

#include <vector>

// The direct sound and the early reflections of a shoebox room, from the mirror images of the
// source in its walls. Each image arrives as a band-limited impulse at its fractional delay,
// weakened by distance and by the walls it bounced off, and duller for every bounce.
class ImageSourceModel
{
public:
    static constexpr double speedOfSound = 343.0;

    ImageSourceModel (const RoomDescription& room, double sampleRate);

    // Seconds from emission until the direct sound reaches the microphone.
    double directTime (const Point3& microphone) const;

    // The response at one microphone; frame 0 is timeOrigin seconds after emission and
    // amplitude 1 is the direct sound at referenceDistance metres.
    std::vector<double> render (const Point3& microphone, double timeOrigin, double referenceDistance, int frames) const;

private:
    struct AxisImage
    {
        double position;
        int bounces;
    };

    std::vector<AxisImage> axisImages (double length, double source, double reach) const;
    double windowWeight (double delayAfterDirect) const;
    std::vector<double> dullByBounces (std::vector<std::vector<double>>& byBounces) const;

    const RoomDescription& room;
    double sampleRate;
};
