#pragma once

#include <juce_graphics/juce_graphics.h>

/** The folder of that name under the build's test-output folder, created when missing. */
juce::File testOutputFolder (const juce::String& folderName);

/** Writes the image as a PNG file of that name into the test-output folder of that name, replacing
    an earlier one; a file that cannot be written fails the running test. */
void saveTestPicture (const juce::Image& image, const juce::String& folderName, const juce::String& fileName);
