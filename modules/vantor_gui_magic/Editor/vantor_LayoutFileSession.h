#pragma once

#include "vantor_LayoutFile.h"

namespace vantor
{

class MagicGUIState;

/** Where the editor loads, saves and autosaves a layout: the last layout file, the autosave file
    beside it, and the layout text last loaded or saved there, which tells whether the layout holds
    edits that no file has.

    The autosave file is the session's own: its name is taken with an exclusive create at the first
    autosave, so two sessions (in one process or two) never share one, and it is never a file the
    user loaded or saved. The session deletes only an autosave file it wrote itself, and only when
    that file holds nothing the layout file lacks (the edits were saved, or discarded with
    discardAutoSave); one that holds later edits stays when the session moves to another file or
    goes. A load or save that fails changes neither file. Message thread only.
*/
class LayoutFileSession
{
public:
    LayoutFileSession() = default;
    ~LayoutFileSession();

    /** Reads a layout file and, when it holds a layout, makes it the state's layout tree and the file
        the last location, with nothing unsaved. Otherwise the state, the last location and the
        autosave file stay as they were. The caller rebuilds the components after a successful load.
    */
    LayoutFile::ReadResult load (const juce::File& file, MagicGUIState& state);

    /** Writes the layout to the file and, when that worked, makes the file the last location, the
        layout saved; an autosave of this session's that the file now holds is deleted.
    */
    LayoutFile::WriteResult save (const juce::File& file, const juce::ValueTree& layout);

    /** Writes the layout to this session's autosave file unless it holds that layout already; fails
        when there is no last location yet or the write failed.
    */
    LayoutFile::WriteResult autoSave (const juce::ValueTree& layout);

    /** Deletes this session's autosave file: its edits are given up. */
    void discardAutoSave();

    /** True when the layout differs from the one last loaded or saved (or passed to setSavedLayout). */
    bool hasUnsavedEdits (const juce::ValueTree& layout) const;

    /** Takes the layout as the one the last location holds: nothing in it is unsaved. */
    void setSavedLayout (const juce::ValueTree& layout);

    /** Remembers a layout file (an existing folder stands for its "magic.xml"; an empty file changes
        nothing) and plans a fresh autosave file beside it. The previous autosave file is left as the
        class comment says. True when the location was set: the caller (re)starts its autosave timer then.
    */
    bool setLastLocation (const juce::File& file);

    const juce::File& getLastLocation() const noexcept  { return lastLocation; }

    /** The autosave file: this session's own once it has autosaved, until then the name it plans to take. */
    const juce::File& getAutoSaveFile() const noexcept  { return autoSaveFile; }

    /** The autosave file for a layout file: in its folder, the first free name among
        "name.sav.xml", "name.sav(2).xml", "name.sav(3).xml" ...
    */
    static juce::File autoSaveFileFor (const juce::File& layoutFile);

private:
    /** Lets go of this session's autosave file: deleted when it holds only what the layout file
        holds, else left on disk; never when it is the file the session moves to.
    */
    void releaseAutoSave (const juce::File& nextLocation);

    void moveTo (const juce::File& file);

    juce::File lastLocation;
    juce::File autoSaveFile;
    bool ownsAutoSaveFile = false;
    juce::String savedText, autoSavedText;

    JUCE_DECLARE_NON_COPYABLE (LayoutFileSession)
};

} // namespace vantor
