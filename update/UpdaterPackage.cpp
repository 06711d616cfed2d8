/*
 * Readies the program folder and unpacks the updater archive into a folder, the short overload
 * handing the embedded archive to the general one. An empty juce::File is turned away in both
 * steps.
 */
#include "UpdaterPackage.h"

#include "BinaryData.h"

void prepareProgramFolder (const juce::File& programFolder)
{
    if (programFolder == juce::File())
        return;

    if (programFolder.exists())
    {
        const auto pack = programFolder.getChildFile ("pack");

        if (pack.exists())
            pack.deleteFile();
    }
    else
    {
        programFolder.getParentDirectory().createDirectory();
    }
}

int installUpdaterPackage (const juce::File& targetFolder)
{
    return installUpdaterPackage (targetFolder, BinaryData::pack_zip, (size_t) BinaryData::pack_zipSize);
}

int installUpdaterPackage (const juce::File& targetFolder, const void* zipData, size_t zipSize)
{
    int unpacked = 0;

    if (targetFolder != juce::File())
    {
        // With false the stream reads the caller's bytes in place, so they must outlive the zip;
        // with true the zip deletes the stream.
        juce::ZipFile zip (new juce::MemoryInputStream (zipData, zipSize, false), true);

        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            if (zip.uncompressEntry (i, targetFolder, true).failed())
                break;

            // A failure at index 3 returns 3: the earlier entries stay on disk.
            ++unpacked;
        }

        const auto updater = targetFolder.getChildFile ("pack/VX50.exe");

        if (updater.existsAsFile())
            updater.setExecutePermission (true);
    }

    juce::Thread::sleep (200);
    return unpacked;
}
