#pragma once

#include <juce_core/juce_core.h>

/** A fresh, empty folder under the system's temporary folder, deleted with everything in it on destruction. */
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();

    const juce::File& getFolder() const noexcept { return folder; }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
};

/** Sets an environment variable for the lifetime of this object, then restores its former value. */
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* name, const char* value);
    ~ScopedEnvironmentVariable();

private:
    juce::String name;
    bool hadValue;
    juce::String oldValue;

    JUCE_DECLARE_NON_COPYABLE (ScopedEnvironmentVariable)
};
