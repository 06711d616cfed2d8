/*
 * Gives a test a folder and environment values of its own, both undone by destructors. Environment
 * variables belong to the whole process, so nested scopes for one name must end in reverse order.
 */
#include "TemporaryFolder.h"

#include <cstdlib>
#include <stdexcept>

namespace
{
    /** Makes a new folder with a unique name atomically, so test processes running side by side never share one. */
    juce::File makeUniqueFolder()
    {
        // mkdtemp replaces the six X in this string itself, so it must be writable and afterwards
        // holds the real path.
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("vrx50-test-XXXXXX").getFullPathName().toStdString();

        if (mkdtemp (pattern.data()) == nullptr)
            throw std::runtime_error ("cannot create a temporary folder");

        return juce::File (pattern);
    }
}

TemporaryFolder::TemporaryFolder()
    : folder (makeUniqueFolder())
{
}

TemporaryFolder::~TemporaryFolder()
{
    folder.deleteRecursively();
}

ScopedEnvironmentVariable::ScopedEnvironmentVariable (const char* variableName, const char* value)
    : name (variableName),
      hadValue (std::getenv (variableName) != nullptr),
      oldValue (hadValue ? juce::String::fromUTF8 (std::getenv (variableName)) : juce::String())
{
    if (value != nullptr)
        setenv (variableName, value, 1);
    else
        unsetenv (variableName);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
{
    // A variable that was set but empty is set to empty again, not removed.
    if (hadValue)
        setenv (name.toRawUTF8(), oldValue.toRawUTF8(), 1);
    else
        unsetenv (name.toRawUTF8());
}
