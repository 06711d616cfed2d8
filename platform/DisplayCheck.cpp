#include "DisplayCheck.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace DisplayCheck
{
    juce::String describeProblem (const char* displayName, bool opened)
    {
        if (displayName == nullptr || displayName[0] == 0)
            return "cannot open the display: DISPLAY is not set";

        if (opened)
            return {};

        // The name comes from the environment: anything but printable ASCII is shown as an escape, so
        // the line stays one line and sends the terminal nothing.
        juce::String name;

        for (const auto* c = displayName; *c != 0; ++c)
        {
            const auto byte = (unsigned char) *c;

            if (byte >= 0x20 && byte < 0x7f && byte != '\\')
                name << (char) byte;
            else
                name << "\\x" << juce::String::toHexString ((int) byte).paddedLeft ('0', 2);
        }

        return "cannot open the display \"" + name + "\"";
    }

    juce::String check()
    {
        const auto* displayName = std::getenv ("DISPLAY");
        const auto named = displayName != nullptr && displayName[0] != 0;
        return describeProblem (displayName, named && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr);
    }
}
