/*
 * Holds a widget's normalised value and turns mouse events into QVUICallback calls. A press opens
 * a host gesture, and the release or releasePress closes it. Drags and wheel moves limit the value
 * to 0..1 and report it, and a double click resets it to the owner's default inside a gesture of
 * its own. refresh works the other way: it pulls the owner's value so the widget follows changes
 * made elsewhere.
 */
#include "editor/EComponent.h"

void EComponent::setCallback (QVUICallback* newCallback)
{
    callback = newCallback;
}

void EComponent::setValue (float newValue, bool shouldRepaint)
{
    value = newValue;

    if (shouldRepaint)
        repaint();
}

void EComponent::setValue (float newValue)
{
    setValue (newValue, true);
}

float EComponent::getValue()
{
    return value;
}

void EComponent::setParameterIndex (int index)
{
    parameterIndex = index;
}

int EComponent::getParameterIndex()
{
    return parameterIndex;
}

float EComponent::getCurrentValue()
{
    return getValue();
}

void EComponent::setCurrentValue (int, float newValue)
{
    setValue (newValue);
}

bool EComponent::refresh (bool notify)
{
    if (callback == nullptr)
        return false;

    // Exact comparison: any difference, however small, counts as a change and repaints.
    const auto ownerValue = callback->getValue (parameterIndex);

    if (ownerValue == value)
        return false;

    setValue (ownerValue);

    if (notify)
        callback->valueChanged (this, parameterIndex, value);

    return true;
}

void EComponent::mouseEnter (const juce::MouseEvent&)
{
    if (callback != nullptr)
        callback->mouseEntered (this, parameterIndex);

    repaint();
}

void EComponent::mouseExit (const juce::MouseEvent&)
{
    if (callback != nullptr)
        callback->mouseExited (this, parameterIndex);

    repaint();
}

void EComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // Recorded even with no owner or with a gesture already open, so a subclass's drag law
    // measures from this press.
    lastMousePosition = e.getMouseDownPosition();

    // A second press before the release would otherwise open a second gesture that only one
    // release closes.
    if (callback == nullptr || pressGestureOpen)
        return;

    pressGestureOpen = true;
    callback->gestureBegin (this, parameterIndex);
    callback->mousePressed (this, parameterIndex, {});
}

void EComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // Reported on every drag event, changed or not; the limit keeps any drag law's result inside
    // 0..1.
    value = juce::jlimit (0.0f, 1.0f, draggedValue (e));

    if (callback != nullptr)
        callback->valueChanged (this, parameterIndex, value);

    repaint();
}

void EComponent::mouseUp (const juce::MouseEvent&)
{
    releasePress();
}

void EComponent::releasePress()
{
    if (! pressGestureOpen)
        return;

    // Cleared before the owner check, so a second call, or a call with no owner, reports nothing
    // more.
    pressGestureOpen = false;

    if (callback == nullptr)
        return;

    callback->mouseReleased (this, parameterIndex);
    callback->gestureEnd (this, parameterIndex);
}

void EComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! isEnabled() || callback == nullptr)
        return;

    // An owner's default outside 0..1 would otherwise reach the host as a parameter value.
    value = juce::jlimit (0.0f, 1.0f, callback->getDefaultValue (parameterIndex));
    // The reset is a whole gesture, begin through end, so the host records it as one touch.
    callback->gestureBegin (this, parameterIndex);
    callback->mousePressed (this, parameterIndex, {});
    callback->valueChanged (this, parameterIndex, value);
    callback->mouseReleased (this, parameterIndex);
    callback->gestureEnd (this, parameterIndex);
    repaint();
}

void EComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled())
        return;

    // Each wheel unit moves the value by 0.2, or by 0.02 with Alt held: a deltaY of 0.5 adds 0.1,
    // or 0.01.
    const auto stepPerUnit = e.mods.isAltDown() ? 0.02 : 0.2;
    const auto moved = static_cast<float> (static_cast<double> (value) + static_cast<double> (wheel.deltaY) * stepPerUnit);
    value = juce::jlimit (0.0f, 1.0f, moved);

    if (callback != nullptr)
        callback->valueChanged (this, parameterIndex, value);

    repaint();
}
