#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// While one lives, a JUCE assertion at its site ("file:line") is what the running test provokes
// on purpose, such as a host's damaged value that JUCE checks before Plim sees it, and it does
// not fail the test.
class ExpectedJuceAssertion
{
public:
    explicit ExpectedJuceAssertion (const char* site) { expectedSite().store (site); }
    ~ExpectedJuceAssertion() { expectedSite().store (nullptr); }

    ExpectedJuceAssertion (const ExpectedJuceAssertion&) = delete;
    ExpectedJuceAssertion& operator= (const ExpectedJuceAssertion&) = delete;

    static bool isExpected (const juce::String& message)
    {
        const char* site = expectedSite().load();
        return site != nullptr && message.endsWith (site);
    }

private:
    // Set by the test's thread, read by whichever thread the assertion fires on.
    static std::atomic<const char*>& expectedSite()
    {
        static std::atomic<const char*> site { nullptr };
        return site;
    }
};
