#include "tests/support/ExpectedJuceAssertion.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// JUCE assertions that check input JUCE itself then rejects, so they mark no fault:
// - juce_Identifier.cpp:49: JUCE's JSON parser makes an Identifier of an empty property name
//   before it refuses the document, which a damaged instrument description may hold.
const char* const assertionsOnRejectedInput[] = { "juce_Identifier.cpp:49" };

bool isOnRejectedInput (const juce::String& message)
{
    for (const char* site : assertionsOnRejectedInput)
        if (message.endsWith (site))
            return true;
    return false;
}

// In a Debug build JUCE logs each failed assertion through the current logger; every other one
// fails the test that was running, on whichever thread it fired.
class AssertionsFailTests : public juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        if (message.startsWith ("JUCE Assertion failure") && ! isOnRejectedInput (message)
            && ! ExpectedJuceAssertion::isExpected (message))
            ADD_FAILURE() << message;
        else
            juce::Logger::outputDebugString (message);
    }
};
} // namespace

// Tests that touch JUCE need its message manager and graphics set up; no display is needed.
int main (int argc, char** argv)
{
    AssertionsFailTests assertions;
    juce::Logger::setCurrentLogger (&assertions);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }
    juce::Logger::setCurrentLogger (nullptr);
    return result;
}
