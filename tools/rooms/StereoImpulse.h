/*
 * Holds an impulse response as two sample channels, left and right.
 */
#pragma once

#include <vector>

struct StereoImpulse
{
    std::vector<double> left, right;
};
