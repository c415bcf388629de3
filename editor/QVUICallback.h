#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class EComponent;

// What a value widget reports to its owner, and what it asks of it. Every operation has a
// default body, so an owner overrides only what it needs. Values are normalised (0 to 1).
// A user action reports in a fixed order: gestureBegin, mousePressed, valueChanged for each
// drag step, mouseReleased, gestureEnd.
class QVUICallback
{
public:
    virtual ~QVUICallback() = default;

    virtual void valueChanged (EComponent* source, int index, float value) {}
    virtual void mouseEntered (EComponent* source, int index) {}
    virtual void mouseExited (EComponent* source, int index) {}
    // The widgets always pass (0, 0) as the position.
    virtual void mousePressed (EComponent* source, int index, juce::Point<float> position) {}
    virtual void mouseReleased (EComponent* source, int index) {}
    virtual void reservedCallbackA() {}
    virtual void reservedCallbackB() {}
    virtual juce::String getValueText (int index) { return "strVal"; }
    virtual juce::String getParameterName (int index) { return "PAR" + juce::String (index); }
    virtual float getDefaultValue (int index) { return 0.0f; }
    virtual float getValue (int index) { return 0.0f; }
    virtual void gestureBegin (EComponent* source, int index) {}
    virtual void gestureEnd (EComponent* source, int index) {}
};
