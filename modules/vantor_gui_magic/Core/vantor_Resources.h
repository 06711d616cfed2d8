#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vantor::Resources
{
    /** The names of all embedded resources, in table order: the table of the binary-data target the
        engine was built with (VANTOR_BINARY_DATA_TARGET), or none. */
    juce::StringArray getResourceFileNames();

    /** The bytes of the embedded resource of that name and their number in size, or null (size 0)
        when the table lists no such name. */
    const char* getData (const juce::String& name, int& size);

    /** The embedded image of that name, decoded through the image cache; a null image when there is none. */
    juce::Image getImage (const juce::String& name);
}
