/*
 * Runs the settings file functions against real files, links, FIFOs and folders in a temporary
 * folder. check judges what is at a path, moveAside renames it to a free sibling name, and open is
 * expected to use the file if it is readable and otherwise to leave it aside and start without its
 * values. Values set on an opened file are looked for on disk only after its scope has closed, so
 * the tests depend on the write having happened by then.
 */
#include <gtest/gtest.h>

#include "ProgramSettingsFile.h"
#include "support/TemporaryFolder.h"

#include <fcntl.h>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using ProgramSettingsFile::Verdict;

namespace
{
    const char* const englishSettings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n"
                                        "<PROPERTIES>\n  <VALUE name=\"lan\" val=\"1\"/>\n  <VALUE name=\"onopen\" val=\"0\"/>\n</PROPERTIES>\n";

    /** A properties file of that many values, as JUCE would write them. */
    std::string settingsWithValues (int count)
    {
        std::string text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"lan\" val=\"1\"/>\n");

        // The loop adds 30 bytes and the digits of i each time, so the count alone steers the
        // size: 1500 values make 49986 bytes, below the 65536 named by the size check, and 100000
        // make over three million.
        for (int i = 0; i < count; ++i)
            text += "  <VALUE name=\"key" + std::to_string (i) + "\" val=\"0\"/>\n";

        return text + "</PROPERTIES>\n";
    }

    bool write (const juce::File& file, const std::string& text)
    {
        // Writes the bytes as they are, where replaceWithText would turn \n into \r\n by default;
        // the byte order mark and blank cases depend on exact content.
        return file.replaceWithData (text.data(), text.size());
    }

    /** The options of a settings file "program.settings" in the folder. */
    juce::PropertiesFile::Options programOptionsIn (const TemporaryFolder& folder)
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "program";
        options.filenameSuffix = ".settings";
        // A full path here takes the place of the home directory that getDefaultFile starts from,
        // so the tests stay in the temporary folder.
        options.folderName = folder.getFolder().getFullPathName();
        return options;
    }

    bool isFifo (const juce::File& file)
    {
        struct stat info {};
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode);
    }
}

TEST (ProgramSettingsFile, OnlyASmallRegularPropertiesFileIsReadable)
{
    TemporaryFolder temporary;
    const auto path = [&] (const char* name) { return temporary.getFolder().getChildFile (name); };

    ASSERT_TRUE (path ("good").replaceWithText (englishSettings));
    ASSERT_TRUE (path ("good").createSymbolicLink (path ("link-to-good"), false));
    ASSERT_TRUE (path ("empty").replaceWithText (""));
    // Opening a FIFO for reading normally waits for a writer, so a check that simply opened the
    // path would block on this one.
    ASSERT_EQ (::mkfifo (path ("fifo").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (path ("fifo").createSymbolicLink (path ("link-to-fifo"), false));
    ASSERT_TRUE (path ("folder").createDirectory().wasOk());
    ASSERT_TRUE (write (path ("many values"), settingsWithValues (100000)));
    // Stays under the size bound with 1502 elements, counting the root and the lan value, so that
    // the element bound is what refuses it.
    ASSERT_TRUE (write (path ("over the element bound"), settingsWithValues (1500)));
    // Dropping 30 characters cuts inside an attribute: 14 for the closing tag and its line break,
    // one more line break, and 15 that leave the text ending in name="on.
    ASSERT_TRUE (path ("truncated").replaceWithText (juce::String (englishSettings).dropLastCharacters (30), false, false, "\n"));
    ASSERT_TRUE (path ("junk").replaceWithData ("PROP\x01\x00\x00\x00\xff\xfe\x80junk", 15));
    ASSERT_TRUE (path ("other root").replaceWithText ("<?xml version=\"1.0\"?><SETTINGS lan=\"1\"/>"));
    // repeatedString is static, so the string before the dot adds nothing: 40 levels of nesting
    // lie inside the root, not 41.
    ASSERT_TRUE (path ("deep").replaceWithText ("<PROPERTIES>" + juce::String ("<a>").repeatedString ("<a>", 40)
                                                + juce::String ("</a>").repeatedString ("</a>", 40) + "</PROPERTIES>"));
    ASSERT_TRUE (path ("entities").replaceWithText ("<!DOCTYPE p [<!ENTITY a \"aaaa\">]><PROPERTIES>&a;</PROPERTIES>"));
    ASSERT_TRUE (write (path ("byte order mark"), "\xef\xbb\xbf"));
    ASSERT_TRUE (write (path ("blanks"), " \r\n\t \n"));
    ASSERT_TRUE (write (path ("byte order mark and blanks"), "\xef\xbb\xbf\n \n"));

    struct Case { const char* name; Verdict verdict; const char* reason; };

    const Case cases[] = {
        { "good",                   Verdict::readable,   "" },
        { "link-to-good",           Verdict::readable,   "" },
        { "missing",                Verdict::absent,     "" },
        { "empty",                  Verdict::absent,     "" },
        { "fifo",                   Verdict::unreadable, "not a regular file" },
        { "link-to-fifo",           Verdict::unreadable, "not a regular file" },
        { "folder",                 Verdict::unreadable, "not a regular file" },
        { "many values",            Verdict::unreadable, "larger than 65536 bytes" },
        { "over the element bound", Verdict::unreadable, "element" },
        { "truncated",              Verdict::unreadable, "" },
        { "junk",                   Verdict::unreadable, "" },
        { "other root",             Verdict::unreadable, "its root is not PROPERTIES" },
        { "deep",                   Verdict::unreadable, "depth" },
        { "entities",               Verdict::unreadable, "" },
        { "byte order mark",        Verdict::unreadable, "XML that does not parse: no element in it" },
        { "blanks",                 Verdict::unreadable, "XML that does not parse: no element in it" },
        { "byte order mark and blanks", Verdict::unreadable, "XML that does not parse: no element in it" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = path (c.name);
        // -1 stands for a missing path or a folder, so an empty file created by check would show
        // as a change from -1 to 0.
        const auto before = file.existsAsFile() ? file.getSize() : -1;

        // On a worker, so that a look that blocks fails the test instead of hanging the suite: a
        // writer opened and closed on the FIFO then releases it.
        auto looking = std::async (std::launch::async, [file] { return ProgramSettingsFile::check (file); });
        const auto returned = looking.wait_for (std::chrono::seconds (5)) == std::future_status::ready;
        EXPECT_TRUE (returned) << "the look blocked";

        // Opened this way, the write end fails at once if no reader is waiting; without the
        // release, get() below would wait for ever on a blocked look.
        if (! returned)
            if (const auto writer = ::open (path ("fifo").getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); writer >= 0)
                ::close (writer);

        const auto found = looking.get();
        EXPECT_EQ (found.verdict, c.verdict);
        EXPECT_TRUE (found.reason.contains (c.reason)) << found.reason;
        EXPECT_EQ (found.reason.isEmpty(), c.verdict != Verdict::unreadable) << found.reason;
        EXPECT_EQ (file.existsAsFile() ? file.getSize() : -1, before) << "the look changed the file";
    }
}

// Three different things stand at the same path in turn: a text file, a FIFO and a folder with a
// file in it. Each move must free the path for the next step and take the next free name:
// .unreadable, then .unreadable.2, then .unreadable.3.
TEST (ProgramSettingsFile, MovingAsideKeepsTheFileAndNeverReplacesAnEarlierOne)
{
    TemporaryFolder temporary;
    const auto settings = temporary.getFolder().getChildFile ("VRX50 Noise Cancellation Tool.settings");
    const auto aside = [&] (const char* suffix) { return settings.getSiblingFile (settings.getFileName() + suffix); };

    ASSERT_TRUE (settings.replaceWithText ("first <PROPERTIES"));
    EXPECT_EQ (ProgramSettingsFile::moveAside (settings), aside (".unreadable"));
    EXPECT_FALSE (settings.exists());

    ASSERT_EQ (::mkfifo (settings.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (ProgramSettingsFile::moveAside (settings), aside (".unreadable.2"));
    EXPECT_TRUE (isFifo (aside (".unreadable.2")));

    ASSERT_TRUE (settings.createDirectory().wasOk() && settings.getChildFile ("inside").replaceWithText ("kept"));
    EXPECT_EQ (ProgramSettingsFile::moveAside (settings), aside (".unreadable.3"));
    EXPECT_EQ (aside (".unreadable.3").getChildFile ("inside").loadFileAsString(), "kept");

    EXPECT_EQ (aside (".unreadable").loadFileAsString(), "first <PROPERTIES");
    EXPECT_FALSE (settings.exists());

    EXPECT_EQ (ProgramSettingsFile::moveAside (settings), juce::File()) << "nothing there to move";
    EXPECT_EQ (ProgramSettingsFile::moveAside (juce::File()), juce::File());
}

TEST (ProgramSettingsFile, OpeningMovesAnUnreadableFileAsideAndReadsAGoodOne)
{
    TemporaryFolder temporary;
    const auto options = programOptionsIn (temporary);
    const auto settings = options.getDefaultFile();
    const auto aside = settings.getSiblingFile ("program.settings.unreadable");

    ASSERT_TRUE (settings.replaceWithText (englishSettings));
    {
        const auto opened = ProgramSettingsFile::open (options);
        ASSERT_NE (opened, nullptr);
        EXPECT_TRUE (opened->getBoolValue ("lan", false));
    }
    EXPECT_FALSE (aside.exists());

    const auto truncated = juce::String (englishSettings).dropLastCharacters (30);
    // The explicit \n keeps the file equal to the string it is compared with below; the default
    // line ending would write \r\n.
    ASSERT_TRUE (settings.replaceWithText (truncated, false, false, "\n"));
    {
        const auto opened = ProgramSettingsFile::open (options);
        ASSERT_NE (opened, nullptr);
        // The lan value is still whole in the cut text, so its absence shows that nothing was
        // salvaged from the broken file.
        EXPECT_FALSE (opened->containsKey ("lan"));
        opened->setValue ("lan", false);
    }
    EXPECT_EQ (aside.loadFileAsString(), truncated);
    EXPECT_TRUE (juce::PropertiesFile (settings, options).containsKey ("lan")) << "the defaults were not written";
}

TEST (ProgramSettingsFile, TheFileIsWrittenWhereItsLinkPointsAndKeepsItsPermissionBits)
{
    TemporaryFolder temporary;
    const auto options = programOptionsIn (temporary);
    const auto link = options.getDefaultFile();
    const auto real = temporary.getFolder().getChildFile ("kept/program.settings");

    ASSERT_TRUE (real.getParentDirectory().createDirectory());
    ASSERT_TRUE (real.replaceWithText (englishSettings));
    // 0600 differs from the 0644 a new file gets at the end of this test, so kept bits can be told
    // from fresh ones.
    ASSERT_EQ (::chmod (real.getFullPathName().toRawUTF8(), 0600), 0);
    // A relative target counts from the folder of the link, not from the working directory, so a
    // write that follows it must resolve it there.
    ASSERT_EQ (::symlink ("kept/program.settings", link.getFullPathName().toRawUTF8()), 0);

    {
        const auto opened = ProgramSettingsFile::open (options);
        ASSERT_NE (opened, nullptr);
        EXPECT_TRUE (opened->getBoolValue ("lan", false));
        opened->setValue ("lan", false);
        opened->setValue ("onopen", true);
    }

    EXPECT_TRUE (link.isSymbolicLink());
    struct stat info {};
    ASSERT_EQ (::stat (real.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 07777, 0600u);

    // JUCE reads what was written as its own properties file.
    const juce::PropertiesFile reread (real, options);
    // Each default is the opposite of the expected value, so a key missing from the file fails
    // too.
    EXPECT_FALSE (reread.getBoolValue ("lan", true));
    EXPECT_TRUE (reread.getBoolValue ("onopen", false));
    EXPECT_EQ (ProgramSettingsFile::check (link).verdict, Verdict::readable);

    // Nothing changed, nothing written (a write is a new file renamed into place); and a file made
    // new gets the usual bits.
    { const auto unchanged = ProgramSettingsFile::open (options); }
    struct stat after {};
    ASSERT_EQ (::stat (real.getFullPathName().toRawUTF8(), &after), 0);
    EXPECT_EQ (after.st_ino, info.st_ino);

    ASSERT_TRUE (link.deleteFile() && real.deleteFile());
    // The umask belongs to the whole process, so it is put back afterwards; with 022 the common
    // creation mode 0666 becomes 0644.
    const auto mask = ::umask (022);
    { ProgramSettingsFile::open (options)->setValue ("lan", true); }
    ::umask (mask);
    ASSERT_EQ (::lstat (link.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISREG (info.st_mode));
    EXPECT_EQ (info.st_mode & 07777, 0644u);
}
