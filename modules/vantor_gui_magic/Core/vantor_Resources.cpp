#include "vantor_Resources.h"

#if VANTOR_HAS_BINARY_DATA
 #include "BinaryData.h"
#endif

namespace vantor::Resources
{

#if VANTOR_HAS_BINARY_DATA
static const char* findResource (const juce::String& name, int& size)
{
    return BinaryData::getNamedResource (name.toRawUTF8(), size);
}

juce::StringArray getResourceFileNames()
{
    juce::StringArray names;

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const auto* resourceName = BinaryData::namedResourceList[i];
        names.add (resourceName != nullptr ? juce::String::fromUTF8 (resourceName) : juce::String());
    }

    return names;
}
#else
static const char* findResource (const juce::String&, int& size)
{
    size = 0;
    return nullptr;
}

juce::StringArray getResourceFileNames()
{
    return {};
}
#endif

juce::Image getImage (const juce::String& name)
{
    // The table finds resources by a hash of the name, so a name outside the table could still hit
    // an entry: only names that the table really lists are looked up.
    if (name.isEmpty() || ! getResourceFileNames().contains (name))
        return {};

    int size = 0;
    const auto* data = findResource (name, size);

    if (data == nullptr || size <= 0)
        return {};

    return juce::ImageCache::getFromMemory (data, size);
}

} // namespace vantor::Resources
