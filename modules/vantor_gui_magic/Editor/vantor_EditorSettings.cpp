/*
 * Keeps a property set in step with one XML file. Construction loads the file; after that a change
 * only marks the set as unwritten and, depending on the delay, starts a timer, saves at once or
 * waits for an explicit call. The timer, the destructor and outside callers all save through
 * saveIfNeeded, which writes only when something is pending.
 */
#include "vantor_EditorSettings.h"

#include "../Core/vantor_ApplicationDataFolder.h"
#include "../Core/vantor_PropertiesXml.h"
#include "../Core/vantor_RegularFile.h"
#include "../Core/vantor_XmlScan.h"

namespace vantor
{

namespace
{
    /** Far more than the editor writes, little enough for the parser. */
    constexpr XmlScan::Bounds settingsBounds { 32, 1 << 16, 1 << 16, 1 << 20, 1u << 22 };

    /** The file's XML, or null when it cannot be read, is too large, is not UTF-8, leaves the bounds
        or is malformed. Zero bytes after the text are not part of it.
    */
    std::unique_ptr<juce::XmlElement> parseSettingsFile (const juce::File& file)
    {
        juce::MemoryBlock bytes;

        // The byte bound is applied while reading as well, so an oversized file is turned away
        // before the scan.
        if (RegularFile::read (file, settingsBounds.textBytes, bytes) != RegularFile::Outcome::read)
            return {};

        return XmlScan::parse (static_cast<const char*> (bytes.getData()), bytes.getSize(), settingsBounds);
    }
}

EditorSettings::EditorSettings()
    : EditorSettings (getDefaultFile(), getOptions())
{
}

EditorSettings::EditorSettings (const juce::File& settingsFile, const juce::PropertiesFile::Options& options)
    : juce::PropertySet (options.ignoreCaseOfKeyNames),
      file (settingsFile),
      millisecondsBeforeSaving (options.millisecondsBeforeSaving)
{
    load();
}

EditorSettings::~EditorSettings()
{
    // The last save happens in this body, while the file and the flag still exist.
    stopTimer();
    saveIfNeeded();
}

juce::PropertiesFile::Options EditorSettings::getOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "vantor_gui_magic";
    options.filenameSuffix = ".settings";
    options.folderName = "VantorWorks";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::File EditorSettings::fileFor (const juce::PropertiesFile::Options& options, const juce::File& userFolder)
{
    if (userFolder == juce::File())
        return {};

    const auto folder = options.folderName.isNotEmpty() ? userFolder.getChildFile (options.folderName) : userFolder;

    // A suffix with a dot replaces an extension the name already has, one without is appended:
    // "my.app" gives "my.settings" for ".settings" but "my.app.settings" for "settings".
    return options.filenameSuffix.startsWithChar ('.')
               ? folder.getChildFile (options.applicationName).withFileExtension (options.filenameSuffix)
               : folder.getChildFile (options.applicationName + "." + options.filenameSuffix);
}

juce::File EditorSettings::getDefaultFile()
{
    return fileFor (getOptions(), getApplicationDataFolder());
}

bool EditorSettings::needsToBeSaved() const
{
    const juce::ScopedLock sl (getLock());
    return needsWriting;
}

bool EditorSettings::saveIfNeeded()
{
    const juce::ScopedLock sl (getLock());
    // True also when nothing was pending. The lock is re-entrant, so a caller already holding it
    // can save.
    return ! needsWriting || save();
}

void EditorSettings::propertyChanged()
{
    needsWriting = true;

    // Starting a running timer begins its countdown anew, so a burst of changes ends in one save
    // after the last of them.
    if (millisecondsBeforeSaving > 0)
        startTimer (millisecondsBeforeSaving);
    else if (millisecondsBeforeSaving == 0)
        saveIfNeeded();
}

void EditorSettings::timerCallback()
{
    stopTimer();
    saveIfNeeded();
}

void EditorSettings::load()
{
    // The values go straight into the property array, past setValue, so loading does not count as
    // a change and causes no save.
    if (const auto xml = parseSettingsFile (file))
        PropertiesXml::addValues (*xml, getAllProperties());
}

bool EditorSettings::save()
{
    // Through the engine's writer: a link stays a link and the file keeps its permission bits.
    if (file == juce::File() || ! PropertiesXml::write (file, getAllProperties()).wasWritten())
        return false;

    // Cleared only after a successful write; after a failure the changes stay pending for the next
    // change, saveIfNeeded or the destructor to try again.
    needsWriting = false;
    return true;
}

} // namespace vantor
