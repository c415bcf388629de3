/*
 * Looks up an embedded bitmap under its base name plus a suffix, trying the double-resolution name
 * first. It decodes the first name found through JUCE's image cache.
 */
#include "editor/loadImageResource.h"

#include "resources/EmbeddedResources.h"

namespace
{
struct ResourceBytes
{
    const char* data = nullptr;
    int size = 0;

    bool exists() const { return data != nullptr && size > 0; }
};

ResourceBytes lookUp (const juce::String& resourceName)
{
    ResourceBytes bytes;
    bytes.data = findEmbeddedResource (resourceName.toRawUTF8(), bytes.size);
    return bytes;
}
} // namespace

juce::Image loadImageResource (const char* baseName)
{
    if (baseName == nullptr)
        return {};

    const juce::String base (baseName);

    for (const auto* suffix : { "2x_png", "_png" })
    {
        const auto bytes = lookUp (base + suffix);

        // The first name that exists is returned as decoded, without falling back to the other
        // name.
        if (bytes.exists())
            return juce::ImageCache::getFromMemory (bytes.data, bytes.size);
    }

    return {};
}
