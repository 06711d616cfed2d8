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

juce::Image getImage (const juce::String& name)
{
   #if VANTOR_HAS_BINARY_DATA
    // The table finds resources by a hash of the name, so a name outside the table could still hit
    // an entry: only names that the table really lists are looked up.
    if (name.isEmpty() || ! getResourceFileNames().contains (name))
        return {};

    int size = 0;
    const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);

    if (data == nullptr || size <= 0)
        return {};

    return juce::ImageCache::getFromMemory (data, size);
   #else
    juce::ignoreUnused (name);
    return {};
   #endif
}

} // namespace vantor::Resources
