#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace vantor
{

/** Writes a value tree as XML text, the same text that juce::ValueTree::createXml and
    juce::XmlElement::toString give with JUCE's default text format (the XML declaration, lines
    ending in a carriage return and a line feed, attribute lists wrapped after 60 characters,
    binary properties as "base64:" attributes), in time proportional to the text.

    JUCE's way first builds an XmlElement, whose setAttribute searches the attributes set so far,
    so that writing a node of n properties costs n * n: a layout of 100 000 attributes took 46 s to
    save. This writer goes straight from the tree to the text.
*/
struct XmlTreeText
{
    /** The tree's XML text; an empty text for an invalid tree. */
    static juce::String write (const juce::ValueTree& tree);
};

} // namespace vantor
