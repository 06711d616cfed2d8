#include "vantor_Resources.h"

#if VANTOR_HAS_BINARY_DATA
 #include "BinaryData.h"
#endif

namespace vantor::Resources
{

juce::StringArray getResourceFileNames()
{
    juce::StringArray names;

   #if VANTOR_HAS_BINARY_DATA
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const auto* resourceName = BinaryData::namedResourceList[i];
        names.add (resourceName != nullptr ? juce::String::fromUTF8 (resourceName) : juce::String());
    }
   #endif

    return names;
}

const char* getData (const juce::String& name, int& size)
{
    size = 0;

   #if VANTOR_HAS_BINARY_DATA
    // The table finds resources by a hash of the name, so a name outside the table could still hit
    // an entry: only names that the table really lists are looked up.
    if (name.isEmpty() || ! getResourceFileNames().contains (name))
        return nullptr;

    const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);

    if (data == nullptr || size <= 0)
    {
        size = 0;
        return nullptr;
    }

    return data;
   #else
    juce::ignoreUnused (name);
    return nullptr;
   #endif
}

juce::Image getImage (const juce::String& name)
{
    int size = 0;
    const auto* data = getData (name, size);
    return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
}

} // namespace vantor::Resources
