#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/** The program's settings file, looked at before JUCE's properties file reads it. JUCE opens the
    file with a blocking open and reads it whole, so a FIFO at its path would hold the message thread
    for good and a file of thousands of values for minutes; and a file it cannot read would be
    overwritten with the defaults at exit. Here the file is read only when it is a regular file of a
    size no real settings file comes near, opened without waiting, and its XML is measured before it
    is parsed. A file that fails is moved aside, never deleted, so what the user had is kept.
*/
namespace ProgramSettingsFile
{
    /** What a look at the file found. */
    enum class Verdict
    {
        absent,         ///< nothing at the path, or an empty file: nothing to keep
        readable,       ///< a settings file JUCE may read
        unreadable      ///< something the program cannot read as its settings
    };

    /** A verdict and, for an unreadable file, why ("not a regular file", "larger than 65536 bytes",
        the XML's refusal, "its root is not PROPERTIES").
    */
    struct Check
    {
        Verdict verdict = Verdict::absent;
        juce::String reason;
    };

    /** Looks at the file without ever waiting and without changing it. Readable means a regular file
        (or a link to one) of at most 64 KiB, readable UTF-8 XML within small bounds (depth 16, 1 024
        elements) whose root is JUCE's "PROPERTIES" element.
    */
    Check check (const juce::File& file);

    /** Renames the file, whatever it is, to its name followed by ".unreadable" in the same folder
        (".unreadable.2" and on when that name is taken; an earlier one is never replaced). Returns
        the new place, or an empty juce::File when it could not be moved.
    */
    juce::File moveAside (const juce::File& file);

    /** The settings file of these options, ready to use: an unreadable file is first moved aside with
        one diagnostic line, so the properties start empty and the defaults are written in its place.
        Null when an unreadable file could not be moved: then nothing is read or written, and the
        file stays as it is. The file is written through the engine's SafeFileWriter when the object
        goes (see SafelySavedProperties).
    */
    std::unique_ptr<juce::PropertiesFile> open (const juce::PropertiesFile::Options& options);
}
