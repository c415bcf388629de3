#pragma once

#include "editor/QVUICallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A component bound to one parameter: it shows a normalised value and reports the user's
// actions to its owner through a QVUICallback. The value widgets drive the shared mouse
// protocol through the protected steps below, each adding only its own drag law.
class EComponent : public juce::Component
{
public:
    EComponent() = default;
    ~EComponent() override = default;

    virtual void setCallback (QVUICallback* newCallback);
    virtual void setValue (float newValue, bool shouldRepaint);
    virtual void setValue (float newValue);
    virtual float reservedValueA() { return 0.0f; }
    virtual float reservedValueB() { return 0.0f; }
    virtual float getValue();
    virtual void setParameterIndex (int index);
    virtual int getParameterIndex();
    virtual float getCurrentValue();
    virtual void setCurrentValue (int ignored, float newValue);
    virtual void reservedHookA() {}
    // Shows the owner's current value; returns true and repaints only when it changed, and
    // with notify also reports it through valueChanged.
    virtual bool refresh (bool notify);
    virtual void reservedHookB() {}

    // Not owned; the owner outlives the widget.
    QVUICallback* callback = nullptr;
    float value = 0.0f;
    int parameterIndex = -1;

protected:
    void reportEnter();
    void reportExit();
    void beginPress (const juce::MouseEvent& e);
    // Clamps the value the drag law computed, reports it and repaints.
    void finishDragStep (float draggedValue);
    void endPress();
    void resetToDefault();
    void applyWheel (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel);

    // Where the last press or drag event was, in whole pixels.
    juce::Point<int> lastMousePosition;

private:
    // True between the gestureBegin of a press and its gestureEnd, so a release always closes
    // the gesture its press opened, even when the widget was disabled in between.
    bool pressGestureOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EComponent)
};
