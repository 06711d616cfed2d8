#pragma once

#include <juce_core/juce_core.h>

/** Prepares the program folder for the updater package: when it exists, an entry "pack" in it is
    deleted if it is a file or an empty folder (a folder holding files stays and is overwritten by the
    unpacking); when it does not exist, its parent is created. An empty path touches nothing.
*/
void prepareProgramFolder (const juce::File& programFolder);

/** Unpacks the embedded updater package into targetFolder, as the overload below does. */
int installUpdaterPackage (const juce::File& targetFolder);

/** Unpacks a ZIP archive held in memory into targetFolder, every entry in archive order with
    overwrite, stopping at the first entry that fails, then pauses the calling thread for 200 ms.
    The updater program "pack/VX50.exe" is made executable, since ZIP entries carry no execute bit
    here. An empty target path or data that is no archive unpacks nothing. Returns the number of
    entries unpacked.
*/
int installUpdaterPackage (const juce::File& targetFolder, const void* zipData, size_t zipSize);
