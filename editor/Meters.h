#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// One ladder of LED images showing one channel's level in decibels, LED 0 at the bottom.
// Display only: clicks go through to what lies below.
class Meters : public juce::Component
{
public:
    enum class Zone
    {
        green,
        yellow,
        red
    };

    // The level shown when nothing plays, and the highest level kept, so that a runaway peak
    // still falls back within a second or two.
    static constexpr float silentDb = -100.0f;
    static constexpr float ceilingDb = 100.0f;

    Meters();
    ~Meters() override = default;

    // The level an LED stands for, and its colour zone.
    static float ledDecibels (int led, int count) noexcept;
    static Zone zoneOf (float ledDb) noexcept;

    // The owner writes the level on every tick, then repaints. A level that is not a number
    // reads as silence; levels are kept within silentDb to ceilingDb.
    void setLevelDb (float decibels) noexcept;
    float getLevelDb() const noexcept { return levelDb; }

    bool isLedLit (int led) const noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override {}

    // Written by the owner before the meter is first painted.
    float ledSize = 4.0f;
    int ledCount = 0;

    // The lit LED of the green, yellow and red zones, and the unlit LED; a null image is not drawn.
    std::array<juce::Image, 3> ledImages;
    juce::Image ledOffImage;

private:
    float levelDb = silentDb;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Meters)
};
