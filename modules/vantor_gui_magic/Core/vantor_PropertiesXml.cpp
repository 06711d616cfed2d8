#include "vantor_PropertiesXml.h"

#include <map>

namespace vantor
{

namespace
{
    const char* const fileTag        = "PROPERTIES";
    const char* const valueTag       = "VALUE";
    const char* const nameAttribute  = "name";
    const char* const valueAttribute = "val";
}

juce::String PropertiesXml::toText (const juce::StringPairArray& values)
{
    // Elements are put in front, last first: appending walks the whole list each time.
    juce::XmlElement document (fileTag);
    const auto& keys = values.getAllKeys();
    const auto& texts = values.getAllValues();

    for (int i = values.size(); --i >= 0;)
    {
        auto* element = new juce::XmlElement (valueTag);
        element->setAttribute (nameAttribute, keys[i]);
        element->setAttribute (valueAttribute, texts[i]);
        document.prependChildElement (element);
    }

    return document.toString();
}

bool PropertiesXml::addValues (const juce::XmlElement& document, juce::StringPairArray& values)
{
    if (! document.hasTagName (fileTag))
        return false;

    const auto ignoreCase = values.getIgnoresCase();
    const auto keyOf = [ignoreCase] (const juce::String& name) { return ignoreCase ? name.toLowerCase() : name; };

    // Each key is looked up once in a map; the array itself takes the whole set in one go.
    std::map<juce::String, juce::String> read;
    std::map<juce::String, juce::String> spellings;

    for (const auto* element : document.getChildWithTagNameIterator (valueTag))
    {
        const auto name = element->getStringAttribute (nameAttribute);

        if (name.isEmpty())
            continue;

        const auto* child = element->getFirstChildElement();
        const auto key = keyOf (name);
        spellings.emplace (key, name);
        read[key] = child != nullptr ? child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                     : element->getStringAttribute (valueAttribute);
    }

    std::map<juce::String, juce::String> spelled;

    for (auto& [key, value] : read)
        spelled.emplace (spellings[key], std::move (value));

    values.addMap (spelled);
    return true;
}

SafeFileWriter::Result PropertiesXml::write (const juce::File& file, const juce::StringPairArray& values)
{
    file.getParentDirectory().createDirectory();
    const auto text = toText (values);
    return SafeFileWriter::write (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

} // namespace vantor
