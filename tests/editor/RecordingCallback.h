/*
 * Stands in for a widget's owner and implements the QVUICallback interface: each report becomes a
 * word in reports, the values reported are kept in order, and the last parameter index is
 * remembered. Tests compare these logs with expected sequences and set defaultValue and ownerValue
 * to control what the widget reads back.
 */
#pragma once

#include "editor/EComponent.h"

#include <string>
#include <vector>

// Records every report a widget makes, one short line each ("begin", "press", "value 0.5",
// "release", "end", "enter", "exit"), and answers the widget's questions from its members.
class RecordingCallback : public QVUICallback
{
public:
    void valueChanged (EComponent*, int index, float value) override
    {
        reports.push_back ("value");
        values.push_back (value);
        lastIndex = index;
    }
    void mouseEntered (EComponent*, int) override { reports.push_back ("enter"); }
    void mouseExited (EComponent*, int) override { reports.push_back ("exit"); }
    void mousePressed (EComponent*, int, juce::Point<float>) override { reports.push_back ("press"); }
    void mouseReleased (EComponent*, int) override { reports.push_back ("release"); }
    void gestureBegin (EComponent*, int index) override
    {
        reports.push_back ("begin");
        lastIndex = index;
    }
    void gestureEnd (EComponent*, int) override { reports.push_back ("end"); }
    float getDefaultValue (int) override { return defaultValue; }
    float getValue (int) override { return ownerValue; }

    // Clears only the two logs; lastIndex, defaultValue and ownerValue keep what they held.
    void clear()
    {
        reports.clear();
        values.clear();
    }

    std::vector<std::string> reports;
    std::vector<float> values;
    // Starts at -2 so a test can tell whether any report with an index has arrived.
    int lastIndex = -2;
    float defaultValue = 0.0f;
    float ownerValue = 0.0f;
};
