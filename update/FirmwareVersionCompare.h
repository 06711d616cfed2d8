#pragma once

#include <juce_core/juce_core.h>

/** A firmware version as three decimal texts: major, minor, patch. */
struct FirmwareVersionTexts
{
    juce::String major, minor, patch;
};

namespace FirmwareVersionCompare
{
    /** True when a is greater than b, each text read as a number the way C reads one (leading blanks
        and a sign are taken, digits after them until the first other character; a text that is no
        number gives 0), major first.
    */
    bool isNewer (const FirmwareVersionTexts& a, const FirmwareVersionTexts& b);
}
