#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** JUCE's properties file, read by JUCE and written through the engine's vantor::SafeFileWriter in
    JUCE's XML format. JUCE's own writer replaces a symbolic link at the path with a plain file and
    gives the new file the usual bits (0644) whatever the old one had; this one writes to the file
    the link names and keeps the file's bits. JUCE itself is never let write: its saves do nothing,
    and pending changes are written by writeIfNeeded and when the object goes (the options' delay
    before saving is not used). Message thread only.
*/
class SafelySavedProperties : public juce::PropertiesFile
{
public:
    /** Reads the file as JUCE's properties file does; the options' doNotSave still stops every write. */
    SafelySavedProperties (const juce::File& file, const juce::PropertiesFile::Options& options);

    /** Writes pending changes. */
    ~SafelySavedProperties() override;

    /** Writes pending changes now: true when there were none or they were written. A failed write
        keeps the file as it was and the changes pending, and is written to the debugger output.
    */
    bool writeIfNeeded();

private:
    const bool mayWrite;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SafelySavedProperties)
};
