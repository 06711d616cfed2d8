/*
 * Checks what preparing the application files leaves on disk, once for a given folder and once for
 * an empty juce::File.
 */
#include <gtest/gtest.h>

#include "HushwellApplication.h"
#include "support/TemporaryFolder.h"

TEST (StartUp, PreparesTheProgramFolderAndUnpacksTheUpdater)
{
    TemporaryFolder temporary;
    const auto appData = temporary.getFolder().getChildFile ("config");

    HushwellApplication::prepareApplicationFiles (appData);

    EXPECT_TRUE (appData.getChildFile ("VRX50/pack/VX50.exe").existsAsFile());
    EXPECT_TRUE (appData.getChildFile ("VRX50/pack/README.txt").existsAsFile());
}

TEST (StartUp, UnresolvedFolderCreatesNothingAnywhere)
{
    TemporaryFolder temporary;
    const auto previous = juce::File::getCurrentWorkingDirectory();
    // A path formed relative to the working directory would now show up as a child of the
    // temporary folder, and one formed from the root as /VRX50.
    ASSERT_TRUE (temporary.getFolder().setAsCurrentWorkingDirectory());

    HushwellApplication::prepareApplicationFiles (juce::File());

    EXPECT_EQ (temporary.getFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_FALSE (juce::File ("/VRX50").exists());
    previous.setAsCurrentWorkingDirectory();
}
