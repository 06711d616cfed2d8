/*
 * Lets JUCE load and hold the settings while writes go through writeIfNeeded, which the destructor
 * also calls; mayWrite keeps the caller's doNotSave, since the base is always given it as true.
 */
#include "SafelySavedProperties.h"

#include <vantor_gui_magic/Core/vantor_PropertiesXml.h>

namespace
{
    /** The options JUCE's part is given: it reads, and never writes or schedules a write. */
    juce::PropertiesFile::Options readingOnly (juce::PropertiesFile::Options options)
    {
        options.doNotSave = true;
        options.millisecondsBeforeSaving = -1;
        return options;
    }
}

SafelySavedProperties::SafelySavedProperties (const juce::File& file, const juce::PropertiesFile::Options& options)
    : juce::PropertiesFile (file, readingOnly (options)),
      mayWrite (! options.doNotSave)
{
}

SafelySavedProperties::~SafelySavedProperties()
{
    writeIfNeeded();
}

bool SafelySavedProperties::writeIfNeeded()
{
    // Held until the flag is cleared, so a value set meanwhile on another thread cannot be marked
    // saved without being written.
    const juce::ScopedLock sl (getLock());

    if (! needsToBeSaved())
        return true;

    // Changes stay pending here, so later calls return false too.
    if (! mayWrite || getFile() == juce::File())
        return false;

    if (const auto result = vantor::PropertiesXml::write (getFile(), getAllProperties()); ! result.wasWritten())
    {
        juce::Logger::outputDebugString ("settings file not written (" + result.describe() + "): " + getFile().getFullPathName());
        return false;
    }

    setNeedsToBeSaved (false);
    return true;
}
