/*
 * Puts pictures made by tests into the build's output folder and reports failures through gtest
 * instead of returning them.
 */
#include "TestPictures.h"

#include <gtest/gtest.h>

juce::File testOutputFolder (const juce::String& folderName)
{
    const auto folder = juce::File (VRX50_OUTPUT_DIR).getChildFile (folderName);
    EXPECT_TRUE (folder.createDirectory().wasOk()) << folder.getFullPathName();
    return folder;
}

void saveTestPicture (const juce::Image& image, const juce::String& folderName, const juce::String& fileName)
{
    const auto file = testOutputFolder (folderName).getChildFile (fileName);
    // FileOutputStream appends to an existing file, so the earlier picture must go first.
    file.deleteFile();

    juce::FileOutputStream out (file);
    // A failed ASSERT returns from the function, so nothing is written to an unopened stream.
    ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out)) << file.getFullPathName();
}
