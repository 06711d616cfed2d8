#pragma once

#include <juce_core/juce_core.h>

/** The page's side of the updater's progress file, which the updater writes (ProgressFileWriter):
    a text file whose last non-empty line is a percentage, "success 1" (the firmware was written) or
    "success -1" (the run failed).
*/
namespace ProgressFileReader
{
    /** The progress file below the application-data folder: "VX50/VX50_bin.txt". An empty folder
        (one that could not be resolved) gives an empty juce::File, never a path from the root.
    */
    juce::File locate (const juce::File& applicationDataFolder);

    /** The progress file where the updater writes it: below the application-data folder as the
        updater finds it in this process's environment. An empty juce::File when that folder does not
        resolve.
    */
    juce::File locate();

    /** The last non-empty line of the file, line endings removed. Only a regular file (or a link to
        one) is read, opened without blocking, so a FIFO, a device or a folder at that path reads as an
        empty line, as do a missing or unreadable file, one holding only empty lines and a last line
        that is not valid UTF-8 text. Only the file's last 64 KiB are read, so a huge file costs no
        more than a small one.
    */
    juce::String readLastLine (const juce::File& file);

    /** What one line of the file says. */
    struct Reading
    {
        enum class Kind { percentage, succeeded, failed, unreadable };

        Kind kind = Kind::percentage;
        int percent = 0;    // 0..100; 0 for an unreadable line
    };

    /** "success 1" or "success -1" (blanks around them allowed); a line that begins with a decimal
        number is a percentage: the number read as C reads one (leading blanks and a sign allowed,
        anything after the digits ignored), clamped to 0..100. Any other line (empty, text, bytes that
        are no text) is unreadable: it says nothing of the progress, which stays where it was.
    */
    Reading parse (const juce::String& line);
}
