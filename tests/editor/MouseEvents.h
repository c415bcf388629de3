/*
 * Builds mouse events and wheel details for calling a component's handlers directly in tests,
 * without a real mouse.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Synthetic mouse events for driving a widget's handlers directly, without a display.
inline juce::MouseEvent mouseEventAt (juce::Component& target, juce::Point<float> position,
                                      juce::Point<float> downPosition,
                                      juce::ModifierKeys mods = {}, int clicks = 1)
{
    // One time stamp serves as both the event time and the press time.
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods,
             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
             &target, &target, now, downPosition, now, clicks, false };
}

// For presses, where the press point equals the current point.
inline juce::MouseEvent mouseEventAt (juce::Component& target, juce::Point<float> position,
                                      juce::ModifierKeys mods = {})
{
    return mouseEventAt (target, position, position, mods);
}

inline juce::MouseWheelDetails wheelOf (float deltaY)
{
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = deltaY;
    return wheel;
}

// The Alt modifier, for tests that need a modified press.
inline const juce::ModifierKeys altKey { juce::ModifierKeys::altModifier };
