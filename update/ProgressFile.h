#pragma once

#include <juce_core/juce_core.h>

/** The updater's progress file: a text file whose last non-empty line is a percentage, "success 1"
    (the firmware was written) or "success -1" (the run failed).
*/
namespace ProgressFile
{
    /** The progress file below the application-data folder: "VX50/VX50_bin.txt". */
    juce::File locate (const juce::File& applicationDataFolder);

    /** The last non-empty line of the file, line endings removed; empty when the file is missing, a
        folder, unreadable or holds only empty lines. Only the file's last 64 KiB are read, so a huge
        file costs no more than a small one.
    */
    juce::String readLastLine (const juce::File& file);

    /** What one line of the file says. */
    struct Reading
    {
        enum class Kind { percentage, succeeded, failed, unknown };

        Kind kind = Kind::unknown;
        int percent = 0;    // 0..100, for a percentage
    };

    /** "success 1", "success -1", or a percentage: digits, optionally followed by "%" (blanks allowed
        around them); a number above 100 counts as 100. Anything else is unknown.
    */
    Reading parse (const juce::String& line);
}
