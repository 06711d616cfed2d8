#pragma once

#include <juce_core/juce_core.h>

/** Firmware versions as the program holds them: three decimal texts, major, minor and patch. */
namespace FirmwareVersionCompare
{
    /** A version text read as a number the way C reads one: leading blanks and a sign are taken,
        digits after them until the first other character; a text that is no number gives 0.
    */
    int toNumber (const juce::String& text);

    /** True when (a1, a2, a3) is greater than (b1, b2, b3), compared as numbers, major first. */
    bool isNewer (const juce::String& a1, const juce::String& a2, const juce::String& a3,
                  const juce::String& b1, const juce::String& b2, const juce::String& b3);
}
