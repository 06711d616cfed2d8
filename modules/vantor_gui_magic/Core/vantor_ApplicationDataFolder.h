#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{

/** The user's application-data folder: $XDG_CONFIG_HOME when it holds an absolute path, otherwise
    ~/.config when $HOME does. When neither resolves to an absolute folder the result is an empty
    juce::File, and callers must then create, delete and unpack nothing. The engine's settings, the
    editor's settings and the program's files all live below it.
*/
juce::File getApplicationDataFolder();

/** The same rule on given values of XDG_CONFIG_HOME and HOME (either may be null). */
juce::File resolveApplicationDataFolder (const char* xdgConfigHome, const char* home);

} // namespace vantor
