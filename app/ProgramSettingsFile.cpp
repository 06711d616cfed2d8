#include "ProgramSettingsFile.h"

#include "SafelySavedProperties.h"

#include <vantor_gui_magic/Core/vantor_RegularFile.h>
#include <vantor_gui_magic/Core/vantor_XmlScan.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace ProgramSettingsFile
{
    namespace
    {
        /** The file holds two short values; these bounds are far above what it ever holds and low
            enough that JUCE reads what passes them at once.
        */
        constexpr vantor::XmlScan::Bounds settingsBounds { 16, 1024, 1024, 1 << 16, 1 << 16 };

        /** The root element of JUCE's XML properties files. */
        const char* const fileTag = "PROPERTIES";

        const char* const asideSuffix = ".unreadable";
        constexpr int asideNames = 100;

        /** rename(2) that fails rather than replace an entry at the new name. */
        bool renameWithoutReplacing (const juce::File& from, const juce::File& to)
        {
            return ::renameat2 (AT_FDCWD, from.getFullPathName().toRawUTF8(),
                                AT_FDCWD, to.getFullPathName().toRawUTF8(), RENAME_NOREPLACE) == 0;
        }
    }

    Check check (const juce::File& file)
    {
        juce::MemoryBlock bytes;

        switch (vantor::RegularFile::read (file, settingsBounds.textBytes, bytes))
        {
            case vantor::RegularFile::Outcome::read:        break;
            case vantor::RegularFile::Outcome::missing:     return { Verdict::absent, {} };
            case vantor::RegularFile::Outcome::notRegular:  return { Verdict::unreadable, "not a regular file" };
            case vantor::RegularFile::Outcome::tooLarge:    return { Verdict::unreadable, "larger than " + juce::String ((int) settingsBounds.textBytes) + " bytes" };
            case vantor::RegularFile::Outcome::unreadable:  return { Verdict::unreadable, "it cannot be read" };
        }

        if (bytes.isEmpty())
            return { Verdict::absent, {} };

        const auto reading = vantor::XmlScan::read (static_cast<const char*> (bytes.getData()), bytes.getSize(), settingsBounds);

        if (reading.xml == nullptr)
            return { Verdict::unreadable, reading.refusal };

        if (! reading.xml->hasTagName (fileTag))
            return { Verdict::unreadable, juce::String ("its root is not ") + fileTag };

        return { Verdict::readable, {} };
    }

    juce::File moveAside (const juce::File& file)
    {
        if (file == juce::File())
            return {};

        const auto name = file.getFileName() + asideSuffix;

        for (int number = 1; number <= asideNames; ++number)
        {
            const auto aside = file.getSiblingFile (number == 1 ? name : name + "." + juce::String (number));

            if (renameWithoutReplacing (file, aside))
                return aside;

            if (errno != EEXIST)
                return {};
        }

        return {};
    }

    std::unique_ptr<juce::PropertiesFile> open (const juce::PropertiesFile::Options& options)
    {
        const auto file = options.getDefaultFile();
        const auto found = check (file);

        if (found.verdict == Verdict::unreadable)
        {
            const auto aside = moveAside (file);

            if (aside == juce::File())
            {
                juce::Logger::outputDebugString ("settings file not read (" + found.reason + ") and left in place: "
                                                 + file.getFullPathName());
                return {};
            }

            juce::Logger::outputDebugString ("settings file not read (" + found.reason + "), kept as: "
                                             + aside.getFullPathName());
        }

        // JUCE reads the file again by its path; only a program that swaps files in the user's own
        // folder in the instant between could put something else there. The engine's writer writes it.
        return std::make_unique<SafelySavedProperties> (file, options);
    }
}
