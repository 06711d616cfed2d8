// The writer every save of the engine's goes through: what stands at the path is replaced whole or
// kept whole, and never turned into something else.

#include <gtest/gtest.h>

#include <support/TemporaryFolder.h>
#include <vantor_gui_magic/Core/vantor_SafeFileWriter.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using vantor::SafeFileWriter;
using Outcome = SafeFileWriter::Outcome;

namespace
{
    SafeFileWriter::Result write (const juce::File& file, const std::string& bytes)
    {
        return SafeFileWriter::write (file, bytes.data(), bytes.size());
    }

    std::string contentOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block.toString().toStdString();
    }

    mode_t modeOf (const juce::File& file)
    {
        struct stat info {};
        EXPECT_EQ (::lstat (file.getFullPathName().toRawUTF8(), &info), 0) << file.getFullPathName();
        return info.st_mode;
    }

    /** The names in a folder: a failed write leaves no temporary file behind. */
    juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());

        names.sort (false);
        return names;
    }

    /** A Unix socket bound at a path, closed again on destruction. */
    struct BoundSocket
    {
        explicit BoundSocket (const juce::File& file)
        {
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            file.getFullPathName().copyToUTF8 (address.sun_path, sizeof (address.sun_path));
            EXPECT_EQ (::bind (descriptor, reinterpret_cast<const sockaddr*> (&address), sizeof (address)), 0);
        }

        ~BoundSocket()  { ::close (descriptor); }

        const int descriptor = ::socket (AF_UNIX, SOCK_STREAM, 0);
    };

    /** A file size limit for this process, as a full disk would stop the write: a write beyond it
        fails with EFBIG (the signal that would end the process is ignored meanwhile).
    */
    struct ScopedFileSizeLimit
    {
        explicit ScopedFileSizeLimit (rlim_t bytes)
        {
            EXPECT_EQ (::getrlimit (RLIMIT_FSIZE, &previous), 0);
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);
            rlimit limit = previous;
            limit.rlim_cur = bytes;
            EXPECT_EQ (::setrlimit (RLIMIT_FSIZE, &limit), 0);
        }

        ~ScopedFileSizeLimit()
        {
            ::setrlimit (RLIMIT_FSIZE, &previous);
            std::signal (SIGXFSZ, previousHandler);
        }

        rlimit previous {};
        void (*previousHandler) (int) = nullptr;
    };
}

TEST (SafeFileWriterTest, WhatIsNoFileIsRefusedAtOnceAndStaysWhatItWas)
{
    const TemporaryFolder folder;
    const auto fifo = folder.getFolder().getChildFile ("fifo.xml");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto socketFile = folder.getFolder().getChildFile ("socket.xml");
    const BoundSocket socket (socketFile);
    const auto subFolder = folder.getFolder().getChildFile ("folder.xml");
    ASSERT_TRUE (subFolder.createDirectory());

    // Devices made in the folder (the system's own /dev/null and /dev/full stay out of reach of a
    // faulty writer); making them needs root, else those cases are left out.
    const auto null = folder.getFolder().getChildFile ("null.xml");
    const auto full = folder.getFolder().getChildFile ("full.xml");
    const auto madeDevices = ::mknod (null.getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 3)) == 0
                          && ::mknod (full.getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 7)) == 0;

    const struct { const char* name; juce::File file; mode_t kind; bool isDevice; } cases[] = {
        { "a FIFO (nothing reads it: opening it for writing would wait for ever)", fifo, S_IFIFO, false },
        { "a socket", socketFile, S_IFSOCK, false },
        { "a folder", subFolder, S_IFDIR, false },
        { "a device that takes any write", null, S_IFCHR, true },
        { "a device whose writes all fail", full, S_IFCHR, true },
    };

    for (const auto& c : cases)
    {
        if (c.isDevice && ! madeDevices)
            continue;

        SCOPED_TRACE (c.name);
        const auto result = write (c.file, "<magic/>");
        EXPECT_EQ (result.outcome, Outcome::notRegular);
        EXPECT_TRUE (result.describe().contains ("FIFO")) << result.describe();
        EXPECT_EQ (modeOf (c.file) & S_IFMT, c.kind);
    }

    auto expected = juce::StringArray ({ "fifo.xml", "folder.xml", "socket.xml" });

    if (madeDevices)
        expected.addArray ({ "full.xml", "null.xml" });

    expected.sort (false);
    EXPECT_EQ (namesIn (folder.getFolder()), expected);
}

TEST (SafeFileWriterTest, ASymbolicLinkIsSavedThroughToItsTargetAndStaysALink)
{
    const TemporaryFolder folder;
    const auto realFolder = folder.getFolder().getChildFile ("real");
    ASSERT_TRUE (realFolder.createDirectory());
    const auto target = realFolder.getChildFile ("layout.xml");
    ASSERT_TRUE (target.replaceWithText ("old"));
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0640), 0);

    // A relative link to an absolute one: both are followed.
    const auto absoluteLink = folder.getFolder().getChildFile ("absolute.xml");
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), absoluteLink.getFullPathName().toRawUTF8()), 0);
    const auto relativeLink = folder.getFolder().getChildFile ("relative.xml");
    ASSERT_EQ (::symlink ("absolute.xml", relativeLink.getFullPathName().toRawUTF8()), 0);

    ASSERT_TRUE (write (relativeLink, "new").wasWritten());
    EXPECT_EQ (contentOf (target), "new");
    EXPECT_TRUE (relativeLink.isSymbolicLink());
    EXPECT_TRUE (absoluteLink.isSymbolicLink());
    EXPECT_EQ (modeOf (target) & 07777, 0640u);
    EXPECT_EQ (namesIn (realFolder), juce::StringArray ({ "layout.xml" }));

    // A link to nothing yet makes its target; links that go round in a circle lead to no file.
    const auto dangling = folder.getFolder().getChildFile ("dangling.xml");
    ASSERT_EQ (::symlink ("real/new.xml", dangling.getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (write (dangling, "made").wasWritten());
    EXPECT_EQ (contentOf (realFolder.getChildFile ("new.xml")), "made");
    EXPECT_TRUE (dangling.isSymbolicLink());

    const auto loop = folder.getFolder().getChildFile ("loop.xml");
    ASSERT_EQ (::symlink ("loop.xml", loop.getFullPathName().toRawUTF8()), 0);
    EXPECT_EQ (write (loop, "x").outcome, Outcome::tooManyLinks);
    EXPECT_TRUE (loop.isSymbolicLink());
}

TEST (SafeFileWriterTest, TheFileKeepsItsPermissionBitsAndANewFileGetsTheUsualOnes)
{
    const TemporaryFolder folder;

    for (const mode_t mode : { 0600u, 0640u, 0664u, 0604u, 0700u })
    {
        SCOPED_TRACE (mode);
        const auto file = folder.getFolder().getChildFile ("layout.xml");
        ASSERT_TRUE (file.replaceWithText ("old"));
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), mode), 0);

        ASSERT_TRUE (write (file, "new").wasWritten());
        EXPECT_EQ (contentOf (file), "new");
        EXPECT_EQ (modeOf (file) & 07777, mode);
    }

    const auto mask = ::umask (022);
    const auto made = folder.getFolder().getChildFile ("made.xml");
    const auto result = write (made, "new");
    ::umask (mask);
    ASSERT_TRUE (result.wasWritten());
    EXPECT_EQ (modeOf (made) & 07777, 0644u);
}

TEST (SafeFileWriterTest, AFileNobodyMayWriteIsRefusedEvenForRootAndKeepsItsBytes)
{
    // Root may write any file, so for root only a file without any write bit is read-only; for
    // other users the kernel's own check (faccessat) decides as well, which root cannot try here.
    const TemporaryFolder folder;
    const auto file = folder.getFolder().getChildFile ("layout.xml");
    ASSERT_TRUE (file.replaceWithText ("old"));
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0444), 0);

    const auto result = write (file, "new");
    EXPECT_EQ (result.outcome, Outcome::readOnly);
    EXPECT_TRUE (result.describe().contains ("read-only")) << result.describe();
    EXPECT_EQ (contentOf (file), "old");
    EXPECT_EQ (modeOf (file) & 07777, 0444u);
    EXPECT_EQ (namesIn (folder.getFolder()), juce::StringArray ({ "layout.xml" }));
}

TEST (SafeFileWriterTest, AWriteThatFailsHalfwayKeepsTheOldBytesAndLeavesNoTemporaryFile)
{
    const TemporaryFolder folder;
    const auto file = folder.getFolder().getChildFile ("layout.xml");
    ASSERT_TRUE (file.replaceWithText ("old"));
    const std::string large (64 * 1024, 'x');

    SafeFileWriter::Result result;

    {
        const ScopedFileSizeLimit limit (4096);
        result = write (file, large);
    }

    EXPECT_EQ (result.outcome, Outcome::writeFailed);
    EXPECT_EQ (result.error, EFBIG);
    EXPECT_TRUE (result.describe().startsWith ("writing failed: ")) << result.describe();
    EXPECT_EQ (contentOf (file), "old");
    EXPECT_EQ (namesIn (folder.getFolder()), juce::StringArray ({ "layout.xml" }));

    // Without the limit the same write goes through.
    ASSERT_TRUE (write (file, large).wasWritten());
    EXPECT_EQ (contentOf (file), large);
}

TEST (SafeFileWriterTest, AMissingFolderOrPathIsReportedAndANewNameIsTakenOnlyOnce)
{
    const TemporaryFolder folder;
    EXPECT_EQ (write (juce::File(), "x").outcome, Outcome::noPath);

    const auto result = write (folder.getFolder().getChildFile ("missing/layout.xml"), "x");
    EXPECT_EQ (result.outcome, Outcome::cannotCreate);
    EXPECT_EQ (result.error, ENOENT);

    const auto name = folder.getFolder().getChildFile ("taken.xml");
    EXPECT_TRUE (SafeFileWriter::createNew (name));
    EXPECT_FALSE (SafeFileWriter::createNew (name));
    EXPECT_TRUE (name.existsAsFile());
    EXPECT_EQ (name.getSize(), 0);
}
