/*
 * Checks ProgressFile, which finds the progress file below a folder, reads its last non-empty line
 * and parses it, together with a version comparison that takes its six parts as separate
 * arguments. parse is strict here: a line that is not wholly a percentage or a result is unknown,
 * where ProgressFileReader would accept a leading number. A missing file or a folder gives an
 * empty line, and that too parses as unknown.
 */
#include <gtest/gtest.h>

#include "support/TemporaryFolder.h"
#include "FirmwareVersionCompare.h"
#include "ProgressFile.h"

using Kind = ProgressFile::Reading::Kind;

TEST (FirmwareVersionCompare, ComparesNumbersMajorFirst)
{
    struct Case { const char* a[3]; const char* b[3]; bool newer; };

    // Parts are compared as numbers from the left, and the first difference decides: 2.0.0 is
    // newer than 1.9.9 although both later parts are smaller.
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
        EXPECT_EQ (FirmwareVersionCompare::isNewer (c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2]), c.newer)
            << c.a[0] << "." << c.a[1] << "." << c.a[2] << " vs " << c.b[0] << "." << c.b[1] << "." << c.b[2];
}

TEST (ProgressFile, ParsesPercentagesAndResultsStrictly)
{
    struct Case { const char* line; Kind kind; int percent; };

    // A percentage is digits with at most one % and blanks around them: 57% passes, while 12%% and
    // 12abc do not. Too large a value is clamped, as 250 to 100, yet twenty digits are refused, as
    // is a minus sign.
    const Case cases[] = {
        { "12", Kind::percentage, 12 },
        { "57%", Kind::percentage, 57 },
        { " 57 % ", Kind::percentage, 57 },
        { "100", Kind::percentage, 100 },
        { "100%", Kind::percentage, 100 },
        { "0", Kind::percentage, 0 },
        { "250", Kind::percentage, 100 },
        { "success 1", Kind::succeeded, 100 },
        { "success -1", Kind::failed, 0 },
        { "success 1 ", Kind::succeeded, 100 },
        { "success 2", Kind::unknown, 0 },
        { "success", Kind::unknown, 0 },
        { "", Kind::unknown, 0 },
        { "abc", Kind::unknown, 0 },
        { "12abc", Kind::unknown, 0 },
        { "-5", Kind::unknown, 0 },
        { "12%%", Kind::unknown, 0 },
        { "99999999999999999999", Kind::unknown, 0 },
    };

    for (const auto& c : cases)
    {
        const auto reading = ProgressFile::parse (c.line);
        EXPECT_EQ (reading.kind, c.kind) << "'" << c.line << "'";
        EXPECT_EQ (reading.percent, c.percent) << "'" << c.line << "'";
    }
}

TEST (ProgressFile, ReadsTheLastNonEmptyLine)
{
    TemporaryFolder temporary;
    const auto file = ProgressFile::locate (temporary.getFolder());
    EXPECT_EQ (file, temporary.getFolder().getChildFile ("VX50/VX50_bin.txt"));

    EXPECT_EQ (ProgressFile::readLastLine (file), "");
    EXPECT_EQ (ProgressFile::readLastLine (temporary.getFolder()), "");

    // The VX50 folder has to exist before the first write, and this call makes it along with the
    // file.
    ASSERT_TRUE (file.create());

    struct Case { const char* content; const char* last; };

    // The blank-only last line is returned with its blanks rather than skipped in favour of 20.
    for (const auto& c : { Case { "12\n57%\n", "57%" }, Case { "12\r\n57%\r\n\r\n\r\n", "57%" },
                           Case { "success 1", "success 1" }, Case { "\n\n\n", "" }, Case { "", "" },
                           Case { "10\n20\n  \n", "  " } })
    {
        ASSERT_TRUE (file.replaceWithData (c.content, strlen (c.content)));
        EXPECT_EQ (ProgressFile::readLastLine (file), c.last) << c.content;
    }
}

TEST (ProgressFile, AHugeOrBinaryFileIsReadOnlyAtItsEnd)
{
    TemporaryFolder temporary;
    const auto file = ProgressFile::locate (temporary.getFolder());
    ASSERT_TRUE (file.create());

    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::Random random (7);

        for (int block = 0; block < 256; ++block)
        {
            char bytes[4096];

            for (auto& b : bytes)
                b = (char) random.nextInt (256);

            out.write (bytes, sizeof (bytes));
        }

        // Starts a line of its own, so that no random byte ends up in front of 42%.
        out << "\n42%\n";
    }

    EXPECT_EQ (ProgressFile::readLastLine (file), "42%");

    // A tail without any line break is a fragment of a longer line, not a result.
    {
        juce::FileOutputStream out (file);
        out.setPosition (0);
        // Cuts the file at position 0, as the stream would otherwise append to the old megabyte.
        out.truncate();

        for (int i = 0; i < 100000; ++i)
            out << "x";

        out << "success 1";
    }

    // The check goes through parse, so it asks that the fragment is no result, not which text
    // readLastLine gives for it.
    EXPECT_EQ (ProgressFile::parse (ProgressFile::readLastLine (file)).kind, Kind::unknown);
}
