#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

/** The bytes of a firmware file for tests: size bytes of a filler pattern, with versionBytes (major,
    minor, patch) from offset 88 on; those that would lie past the end are left out.
*/
inline juce::MemoryBlock makeFirmwareImage (size_t size, std::initializer_list<int> versionBytes)
{
    juce::MemoryBlock data (size, true);

    for (size_t i = 0; i < size; ++i)
        data[i] = (char) (i * 7 + 3);

    size_t offset = 88;

    for (auto byte : versionBytes)
        if (offset < size)
            data[offset++] = (char) byte;

    return data;
}
