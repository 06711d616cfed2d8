#pragma once

#include "vantor_LayoutFile.h"

namespace vantor
{

class MagicGUIState;

/** Where the editor loads, saves and autosaves a layout: the last layout file and the autosave file
    beside it. A load or save that fails changes neither; the autosave file is never one the user
    loaded or saved. On destruction an autosave file identical to the last layout file is deleted,
    one that holds later edits stays. Message thread only.
*/
class LayoutFileSession
{
public:
    LayoutFileSession() = default;
    ~LayoutFileSession();

    /** Reads a layout file and, when it holds a layout, makes it the state's layout tree and the file
        the last location. Otherwise the state, the last location and the autosave file stay as they were.
        The caller rebuilds the components after a successful load.
    */
    LayoutFile::ReadResult load (const juce::File& file, MagicGUIState& state);

    /** Writes the layout to the file and, when that worked, makes the file the last location. */
    bool save (const juce::File& file, const juce::ValueTree& layout);

    /** Writes the layout to the autosave file; false when there is none yet or the write failed. */
    bool autoSave (const juce::ValueTree& layout) const;

    /** Remembers a layout file (an existing folder stands for its "magic.xml"; an empty file changes
        nothing) and sets up a fresh autosave file beside it. The previous autosave file is deleted,
        unless it is the new location itself. True when the location was set: the caller (re)starts
        its autosave timer then.
    */
    bool setLastLocation (const juce::File& file);

    const juce::File& getLastLocation() const noexcept  { return lastLocation; }
    const juce::File& getAutoSaveFile() const noexcept  { return autoSaveFile; }

    /** The autosave file for a layout file: in its folder, the first free name among
        "name.sav.xml", "name.sav(2).xml", "name.sav(3).xml" ...
    */
    static juce::File autoSaveFileFor (const juce::File& layoutFile);

private:
    juce::File lastLocation;
    juce::File autoSaveFile;

    JUCE_DECLARE_NON_COPYABLE (LayoutFileSession)
};

} // namespace vantor
