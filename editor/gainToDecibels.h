#pragma once

// A gain as decibels, with everything at or below 0.00001 (-100 dB) read as -100.
float gainToDecibels (float gain) noexcept;
