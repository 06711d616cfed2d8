#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vantor::Resources
{
    /** The names of all embedded resources, in table order: the table of the binary-data target the
        engine was built with (VANTOR_BINARY_DATA_TARGET), or none. */
    juce::StringArray getResourceFileNames();

    /** The embedded image of that name, decoded through the image cache; a null image when there is none. */
    juce::Image getImage (const juce::String& name);
}
