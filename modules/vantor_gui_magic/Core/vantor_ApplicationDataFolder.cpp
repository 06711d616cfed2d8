#include "vantor_ApplicationDataFolder.h"

#include <cstdlib>

namespace vantor
{

juce::File resolveApplicationDataFolder (const char* xdgConfigHome, const char* home)
{
    // Only a path from the root counts: the environment expands no "~" and no relative path.
    const auto isAbsoluteFolder = [] (const char* text)
    {
        return text != nullptr && text[0] == '/';
    };

    if (isAbsoluteFolder (xdgConfigHome))
        return juce::File (juce::String::fromUTF8 (xdgConfigHome));

    if (isAbsoluteFolder (home))
        return juce::File (juce::String::fromUTF8 (home)).getChildFile (".config");

    return {};
}

juce::File getApplicationDataFolder()
{
    return resolveApplicationDataFolder (std::getenv ("XDG_CONFIG_HOME"), std::getenv ("HOME"));
}

} // namespace vantor
