/*
 * Draws a column of LED images for one level. Each LED stands for a decibel step on a square-root
 * scale and lights when the level is more than 2 dB above it.
 */
#include "editor/Meters.h"

#include "editor/loadImageResource.h"

#include <cmath>

Meters::Meters()
    : ledImages { loadImageResource ("led_green"), loadImageResource ("led_yellow"), loadImageResource ("led_red") },
      ledOffImage (loadImageResource ("led_off"))
{
    setInterceptsMouseClicks (false, false);
}

float Meters::ledDecibels (int led, int count) noexcept
{
    // With 20 LEDs, LED 5 is sqrt(0.25) * 105 - 100 = -47.5 dB, and LED 0 is -100 dB.
    return std::sqrt ((float) led / (float) count) * 105.0f - 100.0f;
}

Meters::Zone Meters::zoneOf (float ledDb) noexcept
{
    if (ledDb > -3.0f)
        return Zone::red;

    if (ledDb > -13.0f)
        return Zone::yellow;

    return Zone::green;
}

void Meters::setLevelDb (float decibels) noexcept
{
    // The NaN test comes first because jlimit only compares, and every comparison with NaN is
    // false.
    levelDb = std::isnan (decibels) ? silentDb : juce::jlimit (silentDb, ceilingDb, decibels);
}

bool Meters::isLedLit (int led) const noexcept
{
    // At silence no LED is lit, since -102 lies below even LED 0's -100.
    return levelDb - 2.0f > ledDecibels (led, ledCount);
}

void Meters::paint (juce::Graphics& g)
{
    const auto count = ledCount;

    if (count < 1)
        return;

    const auto height = (float) getHeight();
    // A single LED sits at the bottom rather than dividing by zero.
    const auto step = count > 1 ? (height - ledSize) / (float) (count - 1) : 0.0f;

    for (int i = 0; i < count; ++i)
    {
        const auto& image = isLedLit (i) ? ledImages[(size_t) zoneOf (ledDecibels (i, count))] : ledOffImage;

        // LED i's bottom edge sits i steps above the component's bottom; with two LEDs, the upper
        // one touches the top.
        if (image.isValid())
            g.drawImage (image, { 0.0f, height - (float) i * step - ledSize, ledSize, ledSize },
                         juce::RectanglePlacement::stretchToFit);
    }
}
