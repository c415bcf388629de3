/*
 * Keeps one shared font holder for all open editor windows. Acquire counts a user and builds the
 * holder on the first one. Release deletes the holder when the count falls back to zero. While no
 * holder exists, the font accessors fall back to a default font at the requested height.
 */
#include "editor/SharedFonts.h"

#include "resources/EmbeddedResources.h"

namespace
{
// Plain values: only the message thread creates and destroys editor windows.
SharedFonts* holder = nullptr;
int holderCount = 0;
} // namespace

SharedFonts::SharedFonts (juce::Font mono, juce::Font text)
    : monoFont (std::move (mono)), textFont (std::move (text))
{
}

SharedFonts* SharedFonts::acquire (juce::Font mono, juce::Font text)
{
    ++holderCount;

    if (holder == nullptr)
        holder = new SharedFonts (std::move (mono), std::move (text));

    return holder;
}

void SharedFonts::release()
{
    // A release without a matching acquire must not unbalance the count.
    if (holderCount <= 0)
        return;

    if (--holderCount == 0)
    {
        delete holder;
        holder = nullptr;
    }
}

SharedFonts* SharedFonts::get()
{
    return holder;
}

juce::Font SharedFonts::fromEmbeddedTypeface (const char* resourceName)
{
    int size = 0;
    const auto* data = findEmbeddedResource (resourceName, size);

    if (data == nullptr || size <= 0)
        return {};

    auto typeface = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));

    if (typeface == nullptr)
        return {};

    return juce::Font (typeface);
}

juce::Font SharedFonts::mono (float height)
{
    return entryAtHeight (&SharedFonts::monoFont, height);
}

juce::Font SharedFonts::text (float height)
{
    return entryAtHeight (&SharedFonts::textFont, height);
}

juce::Font SharedFonts::entryAtHeight (juce::Font SharedFonts::*entry, float height)
{
    // Without a holder, this returns JUCE's default typeface at the requested height.
    if (holder == nullptr)
        return juce::Font (height);

    // The height is set on the shared entry itself before the copy is returned, so the holder
    // keeps the last height asked for.
    auto& font = holder->*entry;
    font.setHeight (height);
    return font;
}
