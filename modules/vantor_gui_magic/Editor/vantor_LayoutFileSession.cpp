/*
 * Edits are detected by comparing layout texts: savedText stands for the layout file and
 * autoSavedText for what this session last wrote to its autosave file. Load, save and
 * setLastLocation first settle what happens to the old autosave file, then call moveTo, which
 * plans a new name beside the new location. That name is only claimed on disk by the first
 * autoSave, which sets ownsAutoSaveFile; no autosave file is deleted unless that flag is set.
 */
#include "vantor_LayoutFileSession.h"

#include "../Core/vantor_LayoutText.h"
#include "../Core/vantor_SafeFileWriter.h"
#include "../State/vantor_MagicGUIState.h"

#include <cerrno>
#include <cstring>

namespace vantor
{

namespace
{
    /** Names tried for a new autosave file when other sessions take the free ones first. */
    constexpr int autoSaveNameAttempts = 16;
}

LayoutFileSession::~LayoutFileSession()
{
    // The empty file matches no autosave, so only the saved texts decide whether it is deleted.
    releaseAutoSave ({});
}

LayoutFile::ReadResult LayoutFileSession::load (const juce::File& file, MagicGUIState& state)
{
    auto result = LayoutFile::read (file);

    if (result.wasRead())
    {
        // This has to come before setSavedLayout, because it compares the autosave with the text
        // of the old layout file. Coming before moveTo, it also frees a deleted autosave's name
        // for reuse.
        releaseAutoSave (file);
        state.setGuiTree (result.layout);
        moveTo (file);
        // The saved text is written from the tree, not taken from the file's bytes, so a file
        // formatted differently does not count as edited.
        setSavedLayout (result.layout);
    }

    return result;
}

LayoutFile::WriteResult LayoutFileSession::save (const juce::File& file, const juce::ValueTree& layout)
{
    const auto text = LayoutText::write (layout);
    auto result = LayoutFile::writeText (file, text);

    if (! result.wasWritten())
        return result;

    // The file holds every edit now: the autosave has nothing left to keep, unless it is that file.
    if (ownsAutoSaveFile && autoSaveFile != file)
        autoSaveFile.deleteFile();

    ownsAutoSaveFile = false;
    autoSavedText.clear();
    savedText = text;
    moveTo (file);
    return result;
}

LayoutFile::WriteResult LayoutFileSession::autoSave (const juce::ValueTree& layout)
{
    if (lastLocation == juce::File())
        return { TRANS ("no layout file has been chosen yet") };

    const auto text = LayoutText::write (layout);

    // An empty result has no refusal and so counts as written.
    if (ownsAutoSaveFile && text == autoSavedText)
        return {};

    // Another session may take the free name between the search and the exclusive create. That
    // fails with EEXIST, and the next round looks for a new name; other errors, or a 16th
    // collision, end the attempt.
    for (int attempt = 0; ! ownsAutoSaveFile; ++attempt)
    {
        const auto candidate = autoSaveFileFor (lastLocation);

        if (SafeFileWriter::createNew (candidate))
        {
            autoSaveFile = candidate;
            ownsAutoSaveFile = true;
        }
        else if (const auto error = errno; error != EEXIST || attempt + 1 >= autoSaveNameAttempts)
        {
            // The message uses the copy of errno taken right after the create, as the calls that
            // build the text could change errno itself.
            return { TRANS ("the autosave file FLNM could not be made").replace ("FLNM", candidate.getFullPathName())
                     + ": " + juce::String (std::strerror (error)) };
        }
    }

    auto result = LayoutFile::writeText (autoSaveFile, text);

    // After a failed write the old text stays, so the next autosave of this layout tries again
    // instead of taking it as done.
    if (result.wasWritten())
        autoSavedText = text;

    return result;
}

void LayoutFileSession::discardAutoSave()
{
    if (ownsAutoSaveFile)
        autoSaveFile.deleteFile();

    ownsAutoSaveFile = false;
    autoSavedText.clear();
    // Planned after the deletion, so the name just freed can be chosen again.
    autoSaveFile = autoSaveFileFor (lastLocation);
}

bool LayoutFileSession::hasUnsavedEdits (const juce::ValueTree& layout) const
{
    return LayoutText::write (layout) != savedText;
}

void LayoutFileSession::setSavedLayout (const juce::ValueTree& layout)
{
    savedText = LayoutText::write (layout);
}

bool LayoutFileSession::setLastLocation (const juce::File& file)
{
    if (file == juce::File())
        return false;

    const auto next = file.isDirectory() ? file.getChildFile ("magic.xml") : file;
    // Takes the resolved name, so that an autosave file chosen as the new layout file is
    // recognised and kept.
    releaseAutoSave (next);
    moveTo (next);
    return true;
}

void LayoutFileSession::releaseAutoSave (const juce::File& nextLocation)
{
    // Loading or saving the autosave file itself makes it the layout file: it must stay. An autosave
    // file whose write failed holds nothing.
    if (ownsAutoSaveFile && autoSaveFile != nextLocation && (autoSavedText.isEmpty() || autoSavedText == savedText))
        autoSaveFile.deleteFile();

    // Ownership ends even when the file stays on disk, so the next autosave claims a new file and
    // leaves the old one's edits alone.
    ownsAutoSaveFile = false;
    autoSavedText.clear();
}

void LayoutFileSession::moveTo (const juce::File& file)
{
    lastLocation = file.isDirectory() ? file.getChildFile ("magic.xml") : file;
    autoSaveFile = autoSaveFileFor (lastLocation);
}

juce::File LayoutFileSession::autoSaveFileFor (const juce::File& layoutFile)
{
    if (layoutFile == juce::File())
        return {};

    // This only looks for a free name and creates nothing: "main.xml" gives "main.sav.xml", or
    // "main.sav(2).xml" when that exists.
    return layoutFile.getParentDirectory().getNonexistentChildFile (layoutFile.getFileNameWithoutExtension() + ".sav", ".xml", true);
}

} // namespace vantor
