#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

namespace vantor
{

/** The layout editor's own settings (the tool box's docking position, the colour editors' swatches):
    string keys and values kept in a file of JUCE's XML properties format, saved a few seconds after
    a change and when the object goes. One object per process serves every editor class (see
    SharedEditorSettings): two objects on one file would overwrite each other's keys.

    A missing or unreadable file (a folder, a FIFO, too large, not UTF-8, malformed, another format)
    reads as having no keys; a file that cannot be written is not reported, the values stay in memory.
    Message thread only.
*/
class EditorSettings : public juce::PropertySet,
                       private juce::Timer
{
public:
    /** The settings file the environment names (see getDefaultFile), with the editor's options. */
    EditorSettings();

    /** The settings of a given file (an empty file keeps them in memory only). Of the options only
        the key case rule and the saving delay are used: a zero delay saves at every change, a
        negative one only on saveIfNeeded and on destruction.
    */
    EditorSettings (const juce::File& file, const juce::PropertiesFile::Options& options);

    /** Saves pending changes. */
    ~EditorSettings() override;

    /** The options of the editor's settings file: application "vantor_gui_magic", suffix ".settings",
        folder "VantorWorks", Mac sub-folder "Application Support", per user, case-sensitive keys,
        saved 3000 ms after a change, as XML, without a process lock.
    */
    static juce::PropertiesFile::Options getOptions();

    /** The settings file of some options in a per-user folder: folder name, then application name
        with the suffix ("VantorWorks/vantor_gui_magic.settings"); empty for an empty folder.
    */
    static juce::File fileFor (const juce::PropertiesFile::Options& options, const juce::File& userFolder);

    /** The editor's settings file in the application-data folder (getApplicationDataFolder) as the environment names it now. */
    static juce::File getDefaultFile();

    /** The file the settings are kept in. */
    const juce::File& getFile() const noexcept     { return file; }

    /** True while a change has not been written. */
    bool needsToBeSaved() const;

    /** Writes pending changes now; false when the file cannot be written (nothing else is reported). */
    bool saveIfNeeded();

private:
    void propertyChanged() override;
    void timerCallback() override;
    void load();
    bool save();

    juce::File file;
    int millisecondsBeforeSaving;
    bool needsWriting = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorSettings)
};

/** The one editor settings object of the process, created by its first user and saved and deleted
    with its last.
*/
using SharedEditorSettings = juce::SharedResourcePointer<EditorSettings>;

} // namespace vantor
