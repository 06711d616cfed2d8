#pragma once

#include "vantor_SafeFileWriter.h"

#include <juce_core/juce_core.h>

namespace vantor
{

/** JUCE's XML properties format (a "PROPERTIES" root with one "VALUE" element per key, its "name"
    and "val" attributes), read and written in time linear in the number of values: JUCE's own
    properties file looks every key up anew and appends every element at the end of a list, which
    takes seconds for tens of thousands of values.
*/
struct PropertiesXml
{
    /** The text of the values in JUCE's format, as JUCE's properties file writes it (its XML header
        and line breaks), every value as a "val" attribute.
    */
    static juce::String toText (const juce::StringPairArray& values);

    /** Adds the values of a properties document to the array (a later value of a key replaces an
        earlier one, keys compared as the array compares them). A value JUCE wrote as a child element
        (a value that is itself XML) is read as that element's text. Elements without a name are
        left out. False, adding nothing, when the root is not "PROPERTIES".
    */
    static bool addValues (const juce::XmlElement& document, juce::StringPairArray& values);

    /** Writes the values to the file through SafeFileWriter, making its folder first. */
    static SafeFileWriter::Result write (const juce::File& file, const juce::StringPairArray& values);
};

} // namespace vantor
