#include "vantor_LayoutFileSession.h"

#include "../State/vantor_MagicGUIState.h"

namespace vantor
{

LayoutFileSession::~LayoutFileSession()
{
    if (autoSaveFile.existsAsFile() && autoSaveFile != lastLocation && autoSaveFile.hasIdenticalContentTo (lastLocation))
        autoSaveFile.deleteFile();
}

LayoutFile::ReadResult LayoutFileSession::load (const juce::File& file, MagicGUIState& state)
{
    auto result = LayoutFile::read (file);

    if (result.wasRead())
    {
        state.setGuiTree (result.layout);
        setLastLocation (file);
    }

    return result;
}

bool LayoutFileSession::save (const juce::File& file, const juce::ValueTree& layout)
{
    if (! LayoutFile::write (file, layout))
        return false;

    setLastLocation (file);
    return true;
}

bool LayoutFileSession::autoSave (const juce::ValueTree& layout) const
{
    return autoSaveFile != juce::File() && LayoutFile::write (autoSaveFile, layout);
}

bool LayoutFileSession::setLastLocation (const juce::File& file)
{
    if (file == juce::File())
        return false;

    lastLocation = file.isDirectory() ? file.getChildFile ("magic.xml") : file;

    // Loading or saving the autosave file itself makes it the layout file: it must stay.
    if (autoSaveFile != lastLocation)
        autoSaveFile.deleteFile();

    autoSaveFile = autoSaveFileFor (lastLocation);
    return true;
}

juce::File LayoutFileSession::autoSaveFileFor (const juce::File& layoutFile)
{
    if (layoutFile == juce::File())
        return {};

    return layoutFile.getParentDirectory().getNonexistentChildFile (layoutFile.getFileNameWithoutExtension() + ".sav", ".xml", true);
}

} // namespace vantor
