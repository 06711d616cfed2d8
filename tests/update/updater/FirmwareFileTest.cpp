/*
 * Checks which paths and argument lists the firmware check accepts, which version it reads and how
 * it words a refusal. Tests write images made by makeFirmwareImage into a fresh temporary folder,
 * pass the path to checkFirmwareFile and look at the problem, message and version that come back.
 * The last test goes through checkArguments, which adds the rule on the argument count before the
 * same path check.
 */
#include "FirmwareFile.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vx50updater
{
namespace
{

constexpr const char* percentEscapedName =
    "YLDA%20Quelmark_Firmware_K7RW44%28VRX50%29%20MCU%20V1.0.7_2023-08-31_Rev0.bin";

class FirmwareFileTest : public ::testing::Test
{
protected:
    std::string write (const std::string& name, const std::string& bytes) const
    {
        return folder.writeFile (name, bytes).string();
    }

    TemporaryFolder folder;
};

TEST_F (FirmwareFileTest, AcceptsAFileOfAtLeast91BytesAndReadsItsVersion)
{
    struct Case { std::size_t size; unsigned char bytes[3]; std::string version; };

    // The version sits in bytes 88 to 90, so 91 bytes is the smallest size that holds it. The
    // values of 255 would come out as -1 if the bytes were read as signed.
    const Case cases[] = {
        { 91, { 1, 0, 7 }, "1.0.7" },
        { 128, { 1, 0, 7 }, "1.0.7" },
        { 4096, { 255, 0, 255 }, "255.0.255" },
        { 91, { 0, 0, 0 }, "0.0.0" },
    };

    for (const auto& c : cases)
    {
        const auto path = write ("fw.bin", makeFirmwareImage (c.size, c.bytes[0], c.bytes[1], c.bytes[2]));
        const auto check = checkFirmwareFile (path);

        EXPECT_TRUE (check.isAccepted()) << c.size << " bytes: " << check.message;
        EXPECT_EQ (check.version.toString(), c.version) << c.size << " bytes";
    }
}

TEST_F (FirmwareFileTest, RefusesBadFilesWithAMessageNamingThePath)
{
    // One byte below the limit: bytes 88 and 89 are there, but byte 90 is not.
    const auto tooShort = write ("short.bin", makeFirmwareImage (90, 1, 0, 7));
    const auto empty = write ("empty.bin", {});
    const auto missing = (folder.getPath() / "missing.bin").string();
    // A path that runs through a plain file fails with a different system error than a missing
    // name, yet must be reported as not found too.
    const auto belowAFile = tooShort + "/inside.bin";
    const auto directory = folder.getPath().string();
    const auto fifo = (folder.getPath() / "pipe.bin").string();
    // Opening a pipe for reading can block until a writer appears, so the file type has to be
    // known before an ordinary open.
    ASSERT_EQ (::mkfifo (fifo.c_str(), 0600), 0);

    struct Case { std::string path; FirmwareProblem problem; std::string words; };

    const Case cases[] = {
        { tooShort, FirmwareProblem::tooShort, "too short (90 bytes" },
        { empty, FirmwareProblem::tooShort, "too short (0 bytes" },
        { missing, FirmwareProblem::notFound, "not found" },
        { belowAFile, FirmwareProblem::notFound, "not found" },
        { directory, FirmwareProblem::notRegularFile, "not a regular file" },
        { fifo, FirmwareProblem::notRegularFile, "not a regular file" },
    };

    for (const auto& c : cases)
    {
        const auto check = checkFirmwareFile (c.path);

        EXPECT_EQ (check.problem, c.problem) << c.path;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ (check.message.rfind ("VX50: ", 0), 0u) << check.message;
        EXPECT_NE (check.message.find (c.words), std::string::npos) << check.message;
        EXPECT_NE (check.message.find (c.path), std::string::npos) << check.message;
        EXPECT_EQ (check.message.find ('\n'), std::string::npos) << check.message;
    }
}

// Separate from the table above because there is no path for the message to name.
TEST_F (FirmwareFileTest, RefusesAnEmptyPath)
{
    const auto check = checkFirmwareFile ({});

    EXPECT_EQ (check.problem, FirmwareProblem::emptyPath);
    EXPECT_FALSE (check.message.empty());
}

TEST_F (FirmwareFileTest, RefusesAnUnreadableFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";

    const auto path = write ("locked.bin", makeFirmwareImage (128, 1, 0, 7));
    // Removing a file needs rights on its folder, not on the file, so the fixture can still clean
    // up.
    ASSERT_EQ (::chmod (path.c_str(), 0), 0);

    EXPECT_EQ (checkFirmwareFile (path).problem, FirmwareProblem::unreadable);
}

TEST_F (FirmwareFileTest, TakesPercentEscapesLiterally)
{
    const auto path = write (percentEscapedName, makeFirmwareImage (128, 1, 0, 7));
    // A decoy under the decoded name with version 9.9.9: a check that decoded the escapes would
    // read this version instead of 1.0.7.
    write ("YLDA Quelmark_Firmware_K7RW44(VRX50) MCU V1.0.7_2023-08-31_Rev0.bin", makeFirmwareImage (128, 9, 9, 9));

    const auto check = checkFirmwareFile (path);

    ASSERT_TRUE (check.isAccepted()) << check.message;
    EXPECT_EQ (check.version.toString(), "1.0.7");

    const auto decodedOnly = (folder.getPath() / "only%20encoded.bin").string();
    write ("only encoded.bin", makeFirmwareImage (128, 1, 0, 7));
    EXPECT_EQ (checkFirmwareFile (decodedOnly).problem, FirmwareProblem::notFound);
}

TEST_F (FirmwareFileTest, NeedsExactlyOneArgument)
{
    const auto path = write ("fw.bin", makeFirmwareImage (128, 1, 0, 7));

    struct Case { std::vector<std::string> arguments; FirmwareProblem problem; };

    // An empty string still counts as one argument, so it passes the count and is refused as an
    // empty path.
    const Case cases[] = {
        { {}, FirmwareProblem::wrongArgumentCount },
        { { path, path }, FirmwareProblem::wrongArgumentCount },
        { { path }, FirmwareProblem::none },
        { { "" }, FirmwareProblem::emptyPath },
    };

    for (const auto& c : cases)
        EXPECT_EQ (checkArguments (c.arguments).problem, c.problem) << c.arguments.size() << " arguments";
}

} // namespace
} // namespace vx50updater
