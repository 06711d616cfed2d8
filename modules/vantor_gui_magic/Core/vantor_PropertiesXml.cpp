/*
 * Turns string pairs into an XML document and back. Writing builds the whole text in memory before
 * handing it to SafeFileWriter. Reading first merges repeated names through a hash index and a
 * list of slots, and changes the caller's array only in one final step.
 */
#include "vantor_PropertiesXml.h"

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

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

    // Prepending c, then b, then a leaves the document in the array's own order a, b, c. The
    // document owns the elements it is given.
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

    // Each key is looked up once in a hash table; the array itself takes the whole set in one go.
    std::unordered_map<juce::String, size_t> slotOfKey;
    std::vector<std::pair<juce::String, juce::String>> slots;     // first spelling of a key, last value

    for (const auto* element : document.getChildWithTagNameIterator (valueTag))
    {
        auto name = element->getStringAttribute (nameAttribute);

        if (name.isEmpty())
            continue;

        // A child element wins over the "val" attribute, and only the first child is read.
        const auto* child = element->getFirstChildElement();
        auto value = child != nullptr ? child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                      : element->getStringAttribute (valueAttribute);
        // A known key keeps its earlier slot. When case is ignored, Gain=1, Pan=2, gain=3 ends as
        // the slots Gain=3 and Pan=2.
        const auto [slot, isNew] = slotOfKey.emplace (keyOf (name), slots.size());

        if (isNew)
            slots.emplace_back (std::move (name), std::move (value));
        else
            slots[slot->second].second = std::move (value);
    }

    std::map<juce::String, juce::String> spelled;

    for (auto& [name, value] : slots)
        spelled.emplace (std::move (name), std::move (value));

    values.addMap (spelled);
    return true;
}

SafeFileWriter::Result PropertiesXml::write (const juce::File& file, const juce::StringPairArray& values)
{
    // The outcome shows up in the write below: if the folder is still absent, SafeFileWriter
    // cannot open it and returns cannotCreate.
    file.getParentDirectory().createDirectory();
    // Held in a local because toRawUTF8 points into this string, which must outlive the write.
    const auto text = toText (values);
    return SafeFileWriter::write (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

} // namespace vantor
