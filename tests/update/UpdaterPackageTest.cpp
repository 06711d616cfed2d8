/*
 * Checks that unpacking the embedded ZIP gives an executable updater and copes with leftovers, an
 * empty path, a failing entry and broken data. The fixture supplies paths below a fresh temporary
 * folder, and nothing exists there until a test creates it. Tests call prepareProgramFolder and
 * then installUpdaterPackage, or only the latter when the archive data itself is under test.
 * Without explicit data, the embedded archive is unpacked.
 */
#include <gtest/gtest.h>

#include "BinaryData.h"
#include "support/TemporaryFolder.h"
#include "UpdaterPackage.h"

#include <unistd.h>

namespace
{
    juce::MemoryBlock makeZip (std::initializer_list<std::pair<const char*, const char*>> entries)
    {
        juce::ZipFile::Builder builder;

        // A date that ZIP can hold: the format counts years from 1980, so 1970 would not fit.
        const juce::Time entryTime (2024, 0, 1, 12, 0);

        // The builder takes ownership of the raw stream pointer. The true makes the stream copy
        // the text, and level 0 stores it uncompressed.
        for (const auto& [path, text] : entries)
            builder.addEntry (new juce::MemoryInputStream (text, std::strlen (text), true), 0, path, entryTime);

        juce::MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }

    int countEmbeddedEntries()
    {
        juce::MemoryInputStream stream (BinaryData::pack_zip, (size_t) BinaryData::pack_zipSize, false);
        return juce::ZipFile (stream).getNumEntries();
    }

    // The paths are built from one another in declaration order, so temporary must stay first.
    struct UpdaterPackageFixture : public ::testing::Test
    {
        TemporaryFolder temporary;
        const juce::File appData { temporary.getFolder().getChildFile ("config") };
        const juce::File programFolder { appData.getChildFile ("VRX50") };
        const juce::File updater { programFolder.getChildFile ("pack/VX50.exe") };

        void prepareAndInstall()
        {
            prepareProgramFolder (programFolder);
            installUpdaterPackage (programFolder);
        }
    };
}

TEST_F (UpdaterPackageFixture, FirstStartCreatesTheFolderAndAnExecutableUpdater)
{
    prepareProgramFolder (programFolder);
    EXPECT_TRUE (appData.isDirectory());
    // Preparing creates the parent only; the program folder itself must come from the unpacking.
    EXPECT_FALSE (programFolder.exists());

    EXPECT_EQ (installUpdaterPackage (programFolder), countEmbeddedEntries());
    ASSERT_TRUE (updater.existsAsFile());
    EXPECT_TRUE (updater.hasReadAccess());
    EXPECT_EQ (access (updater.getFullPathName().toRawUTF8(), X_OK), 0);
}

TEST_F (UpdaterPackageFixture, LaterStartRewritesPackageFilesAndKeepsOthers)
{
    prepareAndInstall();
    const auto originalSize = updater.getSize();

    ASSERT_TRUE (updater.replaceWithText ("stale"));
    const auto extra = programFolder.getChildFile ("pack/notes.txt");
    ASSERT_TRUE (extra.replaceWithText ("kept"));

    prepareAndInstall();

    EXPECT_EQ (updater.getSize(), originalSize);
    EXPECT_EQ (extra.loadFileAsString(), "kept");
}

TEST_F (UpdaterPackageFixture, PlainFileNamedPackIsRemovedBeforeUnpacking)
{
    ASSERT_TRUE (programFolder.createDirectory());
    ASSERT_TRUE (programFolder.getChildFile ("pack").replaceWithText ("in the way"));

    prepareAndInstall();

    EXPECT_TRUE (programFolder.getChildFile ("pack").isDirectory());
    EXPECT_TRUE (updater.existsAsFile());
}

TEST_F (UpdaterPackageFixture, EmptyPathTouchesNothing)
{
    const juce::File root ("/VRX50");
    // The state beforehand is the yardstick, so the test also holds on a machine that already has
    // this folder.
    const auto rootExisted = root.exists();

    prepareProgramFolder (juce::File());
    EXPECT_EQ (installUpdaterPackage (juce::File()), 0);

    EXPECT_EQ (root.exists(), rootExisted);
}

TEST_F (UpdaterPackageFixture, StopsAtTheFirstEntryThatFails)
{
    ASSERT_TRUE (programFolder.createDirectory());
    ASSERT_TRUE (programFolder.getChildFile ("blocked").replaceWithText ("a file where a folder must go"));

    // The order matters: first.txt is written, then blocked/second.txt fails because its parent is
    // a plain file, so the count is 1 and third.txt is never reached.
    const auto zip = makeZip ({ { "first.txt", "1" }, { "blocked/second.txt", "2" }, { "third.txt", "3" } });

    EXPECT_EQ (installUpdaterPackage (programFolder, zip.getData(), zip.getSize()), 1);
    EXPECT_TRUE (programFolder.getChildFile ("first.txt").existsAsFile());
    EXPECT_FALSE (programFolder.getChildFile ("third.txt").exists());
}

TEST_F (UpdaterPackageFixture, DataThatIsNoArchiveUnpacksNothing)
{
    // The data starts with a ZIP local header signature but has no central directory, so looking
    // at the first bytes alone would not reveal the problem.
    const char garbage[] = "PK\x03\x04 this is not really a zip archive";

    EXPECT_EQ (installUpdaterPackage (programFolder, garbage, sizeof (garbage)), 0);
    EXPECT_EQ (installUpdaterPackage (programFolder, garbage, 0), 0);
    EXPECT_FALSE (updater.exists());
}
