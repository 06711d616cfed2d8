/*
 * Checks how the updater's progress file becomes a reading, and how firmware versions compare.
 * locate names the file below an application-data folder, readLastLine fetches its last non-empty
 * line from the end, and parse turns that line into a kind and a percentage. What cannot be read,
 * be it a missing file, a folder, a FIFO or broken text, comes back as an empty line, which parse
 * calls unreadable.
 */
#include <gtest/gtest.h>

#include "support/TemporaryFolder.h"
#include "FirmwareVersionCompare.h"
#include "ProgressFileReader.h"

#include <vantor_gui_magic/Core/vantor_ApplicationDataFolder.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using Kind = ProgressFileReader::Reading::Kind;

TEST (FirmwareVersionCompare, ComparesNumbersMajorFirst)
{
    // newer tells whether a is newer than b, so equal versions give false. The first part that
    // differs decides: 1.10.0 beats 1.9.99 because 10 > 9, and the 99 no longer counts.
    struct Case { const char* a[3]; const char* b[3]; bool newer; };

    const Case cases[] = {
        { { "1", "0", "7" }, { "1", "0", "6" }, true },
        { { "1", "0", "7" }, { "1", "0", "7" }, false },
        { { "1", "0", "6" }, { "1", "0", "7" }, false },
        { { "2", "0", "0" }, { "1", "9", "9" }, true },
        { { "1", "10", "0" }, { "1", "9", "99" }, true },      // numbers, not texts
        { { "0", "0", "0" }, { "1", "0", "6" }, false },       // a failed download offers nothing
        { { "0", "0", "0" }, { "0", "0", "0" }, false },
        { { " 1", "0", "7" }, { "1", "0", "6" }, true },       // leading blanks are read over
        { { "x", "y", "z" }, { "0", "0", "0" }, false },       // no number reads as 0
        { { "", "", "1" }, { "0", "0", "0" }, true },
        { { "255", "255", "255" }, { "255", "255", "254" }, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (FirmwareVersionCompare::isNewer ({ c.a[0], c.a[1], c.a[2] }, { c.b[0], c.b[1], c.b[2] }), c.newer)
            << c.a[0] << "." << c.a[1] << "." << c.a[2] << " vs " << c.b[0] << "." << c.b[1] << "." << c.b[2];
}

TEST (ProgressFileReader, ResultsAreExactALeadingNumberIsClampedAndAnyOtherLineIsUnreadable)
{
    // percent is fixed by the kind unless the line is a percentage: 100 for succeeded, 0 for
    // failed and unreadable.
    struct Case { const char* line; Kind kind; int percent; };

    // A number needs its digits at the start, after blanks and a sign directly before them; the
    // rest of the line is dropped, so 37.5% gives 37, and the value is then held to 0 to 100. A
    // result must match in full apart from outer blanks, so success 10 is not taken for success 1.
    const Case cases[] = {
        { "12", Kind::percentage, 12 },
        { "57%", Kind::percentage, 57 },
        { " 57 % ", Kind::percentage, 57 },
        { "37.5%", Kind::percentage, 37 },
        { "100", Kind::percentage, 100 },
        { "100%", Kind::percentage, 100 },
        { "0", Kind::percentage, 0 },
        { "007", Kind::percentage, 7 },
        { "+42", Kind::percentage, 42 },
        { "\t 8", Kind::percentage, 8 },
        { "12abc", Kind::percentage, 12 },
        { "12%%", Kind::percentage, 12 },
        { "250", Kind::percentage, 100 },
        { "999", Kind::percentage, 100 },
        { "101", Kind::percentage, 100 },
        { "-5", Kind::percentage, 0 },
        { "-0", Kind::percentage, 0 },
        { "99999999999999999999", Kind::percentage, 100 },
        { "-99999999999999999999", Kind::percentage, 0 },
        { "4294967353", Kind::percentage, 100 },        // 2^32 + 57: a wrapping conversion would read 57
        { "", Kind::unreadable, 0 },
        { "abc", Kind::unreadable, 0 },
        { "%50", Kind::unreadable, 0 },
        { "- 5", Kind::unreadable, 0 },
        { "success 1", Kind::succeeded, 100 },
        { "success -1", Kind::failed, 0 },
        { "success 1 ", Kind::succeeded, 100 },
        { " success -1", Kind::failed, 0 },
        { "success 2", Kind::unreadable, 0 },
        { "success", Kind::unreadable, 0 },
        { "Success 1", Kind::unreadable, 0 },
        { "success 10", Kind::unreadable, 0 },
    };

    for (const auto& c : cases)
    {
        const auto reading = ProgressFileReader::parse (c.line);
        EXPECT_EQ (reading.kind, c.kind) << "'" << c.line << "'";
        EXPECT_EQ (reading.percent, c.percent) << "'" << c.line << "'";
    }
}

TEST (ProgressFileReader, ReadsTheLastNonEmptyLine)
{
    TemporaryFolder temporary;
    const auto file = ProgressFileReader::locate (temporary.getFolder());
    EXPECT_EQ (file, temporary.getFolder().getChildFile ("VX50/VX50_bin.txt"));

    EXPECT_EQ (ProgressFileReader::readLastLine (file), "");
    EXPECT_EQ (ProgressFileReader::readLastLine (temporary.getFolder()), "");

    // Makes the VX50 folder as well, which replaceWithData below needs for writing.
    ASSERT_TRUE (file.create());

    struct Case { const char* content; const char* last; };

    // Line ends may be LF or CRLF, and empty lines at the end are skipped. A line of blanks is not
    // empty and comes back as it stands, and a short file's last line counts without a line break.
    for (const auto& c : { Case { "12\n57%\n", "57%" }, Case { "12\r\n57%\r\n\r\n\r\n", "57%" },
                           Case { "success 1", "success 1" }, Case { "\n\n\n", "" }, Case { "", "" },
                           Case { "10\n20\n  \n", "  " } })
    {
        // Given 0 bytes, replaceWithData deletes the file, so the empty case reads a missing one.
        ASSERT_TRUE (file.replaceWithData (c.content, strlen (c.content)));
        EXPECT_EQ (ProgressFileReader::readLastLine (file), c.last) << c.content;
    }
}

TEST (ProgressFileReader, AHugeOrBinaryFileIsReadOnlyAtItsEnd)
{
    TemporaryFolder temporary;
    const auto file = ProgressFileReader::locate (temporary.getFolder());
    ASSERT_TRUE (file.create());

    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        // The fixed seed gives the same megabyte of bytes on each run: 256 blocks of 4096 make
        // 1048576.
        juce::Random random (7);

        for (int block = 0; block < 256; ++block)
        {
            char bytes[4096];

            for (auto& b : bytes)
                b = (char) random.nextInt (256);

            out.write (bytes, sizeof (bytes));
        }

        // The leading break parts 42% from the random bytes, which would otherwise run into its
        // line.
        out << "\n42%\n";
    }

    EXPECT_EQ (ProgressFileReader::readLastLine (file), "42%");

    // A tail without any line break is a fragment of a longer line, not a result.
    {
        juce::FileOutputStream out (file);
        // The stream opens an existing file at its end; going to 0 first makes truncate drop the
        // old content.
        out.setPosition (0);
        out.truncate();

        for (int i = 0; i < 100000; ++i)
            out << "x";

        out << "success 1";
    }

    // The line is 100009 bytes long and its start lies before the tail that is read, so the
    // success 1 at its end must not pass for a result.
    EXPECT_EQ (ProgressFileReader::readLastLine (file), "");
}

TEST (ProgressFileReader, AnUnresolvedFolderHasNoProgressFile)
{
    EXPECT_EQ (ProgressFileReader::locate (juce::File()), juce::File());
    EXPECT_EQ (ProgressFileReader::readLastLine (juce::File()), "");
}

// The page finds the progress file by the updater's own folder rule, and the program keeps its other
// files (the updater, the firmware file) in the folder the layout engine's rule gives: the two rules
// must agree, or the page would wait for a file the updater writes elsewhere.
TEST (ProgressFileReader, FindsTheFileInTheFolderTheProgramKeepsItsFilesIn)
{
    struct Case { const char* xdg; const char* home; const char* expected; };

    // An absolute XDG_CONFIG_HOME wins; a relative, empty or unset one falls back to .config below
    // HOME. A ~ is not expanded and so is no absolute path, and with no usable HOME either the
    // result is an empty path.
    const Case cases[] = {
        { "/data/config", "/home/user", "/data/config/VX50/VX50_bin.txt" },
        { "/data/config/", nullptr, "/data/config/VX50/VX50_bin.txt" },
        { "relative/config", "/home/user", "/home/user/.config/VX50/VX50_bin.txt" },
        { "", "/home/user/", "/home/user/.config/VX50/VX50_bin.txt" },
        { nullptr, "/", "/.config/VX50/VX50_bin.txt" },
        { "~/.config", "~", "" },
        { nullptr, "", "" },
        { nullptr, nullptr, "" },
    };

    for (const auto& c : cases)
    {
        const ScopedEnvironmentVariable xdg ("XDG_CONFIG_HOME", c.xdg);
        const ScopedEnvironmentVariable home ("HOME", c.home);
        const auto where = juce::String ("XDG_CONFIG_HOME=") + (c.xdg != nullptr ? c.xdg : "<unset>")
                         + " HOME=" + (c.home != nullptr ? c.home : "<unset>");

        EXPECT_EQ (ProgressFileReader::locate().getFullPathName(), juce::String (c.expected)) << where;
        // The line above pins the path itself, this one the agreement of the two rules, also where
        // neither finds a folder.
        EXPECT_EQ (ProgressFileReader::locate(), ProgressFileReader::locate (vantor::getApplicationDataFolder())) << where;
    }
}

TEST (ProgressFileReader, OnlyRegularFilesAreReadAndAFifoNeverBlocks)
{
    TemporaryFolder temporary;
    const auto folder = temporary.getFolder();
    const auto path = [&] (const char* name) { return folder.getChildFile (name); };

    ASSERT_TRUE (path ("regular.txt").replaceWithText ("10\n64%\n", false, false, "\n"));
    ASSERT_EQ (::mkfifo (path ("fifo").getFullPathName().toRawUTF8(), 0600), 0);
    // The file the call is made on is the target, and the argument is the link to create.
    ASSERT_TRUE (path ("regular.txt").createSymbolicLink (path ("link-to-regular"), false));
    ASSERT_TRUE (path ("fifo").createSymbolicLink (path ("link-to-fifo"), false));
    ASSERT_TRUE (path ("folder").createDirectory());

    struct Case { juce::File file; const char* last; };

    // Links are followed, and what they lead to decides: the link to the FIFO reads as empty like
    // the FIFO itself.
    const Case cases[] = {
        { path ("regular.txt"), "64%" },
        { path ("link-to-regular"), "64%" },
        { path ("fifo"), "" },
        { path ("link-to-fifo"), "" },
        { path ("folder"), "" },
        { juce::File ("/dev/null"), "" },
        { juce::File ("/dev/zero"), "" },       // a device that never ends
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFullPathName().toStdString());

        // On a worker, so that a read that blocks fails the test instead of hanging the suite: a
        // writer opened and closed on the FIFO then releases it.
        auto reading = std::async (std::launch::async, [file = c.file] { return ProgressFileReader::readLastLine (file); });
        const auto returned = reading.wait_for (std::chrono::seconds (5)) == std::future_status::ready;
        EXPECT_TRUE (returned) << "the read blocked";

        if (! returned)
        {
            // O_NONBLOCK keeps this open from blocking in turn: with no reader on the FIFO it
            // fails at once, and there is nothing to release.
            const auto writer = ::open (path ("fifo").getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);

            if (writer >= 0)
                ::close (writer);
        }

        // get waits for the worker, so it has to come after the release above.
        EXPECT_EQ (reading.get(), c.last);
    }
}

TEST (ProgressFileReader, ALastLineThatIsNotUtf8TextReadsAsEmpty)
{
    TemporaryFolder temporary;
    const auto file = ProgressFileReader::locate (temporary.getFolder());
    ASSERT_TRUE (file.create());

    // content is a std::string because its length must survive a NUL byte.
    struct Case { std::string content; const char* last; };

    // The NUL case is written as two literals so that the 4 does not join the octal escape, and
    // its count of 7 keeps the bytes behind the NUL. Valid three-byte characters come back
    // unchanged.
    const Case cases[] = {
        { "12\n\xc3(\n", "" },                                    // a lead byte without its continuation
        { "12\n\x80\x80\x80\x80\n", "" },                         // stray continuation bytes
        { "12\n\xf8\x88\x80\x80\x80 50\n", "" },                  // a five-byte lead
        { "12\n\xfc\x84\x80\x80\x80\x80\n", "" },                 // a six-byte lead
        { std::string ("12\n3\0" "4%\n", 7), "" },                // a NUL byte
        { "12\n\xe5\xae\x8c\xe6\x88\x90 50%\n", "\xe5\xae\x8c\xe6\x88\x90 50%" },
        { "\xff\xfe\n57%\n", "57%" },                              // only the last line counts
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (file.replaceWithData (c.content.data(), c.content.size()));
        EXPECT_EQ (ProgressFileReader::readLastLine (file), juce::String::fromUTF8 (c.last)) << juce::String::toHexString (c.content.data(), (int) c.content.size());
    }
}
