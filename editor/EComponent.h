#pragma once

#include "editor/QVUICallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A component bound to one parameter: it shows a normalised value and reports the user's
// actions to its owner through a QVUICallback. It carries the mouse protocol the value widgets
// share; each widget adds its drag law and its drawing.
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
    // Reports the release of a press still held, as mouseUp would; the owner calls it when the
    // widget goes while held, since no release will arrive then.
    void releasePress();

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    // Not owned; the owner outlives the widget.
    QVUICallback* callback = nullptr;
    float value = 0.0f;
    int parameterIndex = -1;

protected:
    // The drag law: the value a drag event moves to, before it is limited to 0..1; it also
    // moves lastMousePosition. Without one a drag leaves the value where it is.
    virtual float draggedValue (const juce::MouseEvent& e) { return value; }

    // Where the last press or drag event was, in whole pixels.
    juce::Point<int> lastMousePosition;

private:
    // True between the gestureBegin of a press and its gestureEnd, so a release always closes
    // the gesture its press opened, even when the widget was disabled in between.
    bool pressGestureOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EComponent)
};
