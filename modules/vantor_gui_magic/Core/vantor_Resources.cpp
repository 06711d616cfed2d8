#include "vantor_Resources.h"

#include "BinaryData.h"

namespace vantor::Resources
{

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

juce::Image getImage (const juce::String& name)
{
    // The table finds resources by a hash of the name, so a name outside the table could still hit
    // an entry: only names that the table really lists are looked up.
    if (name.isEmpty() || ! getResourceFileNames().contains (name))
        return {};

    int size = 0;
    const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);

    if (data == nullptr || size <= 0)
        return {};

    return juce::ImageCache::getFromMemory (data, size);
}

} // namespace vantor::Resources
