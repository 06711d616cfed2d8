#include "TemporaryFolder.h"

#include <cstdlib>

TemporaryFolder::TemporaryFolder()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getNonexistentChildFile ("vrx50-test-", "", false))
{
    folder.createDirectory();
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
    if (hadValue)
        setenv (name.toRawUTF8(), oldValue.toRawUTF8(), 1);
    else
        unsetenv (name.toRawUTF8());
}
