// The writer every save of the engine's goes through: what stands at the path is replaced whole or
// kept whole, and never turned into something else.

#include <gtest/gtest.h>

#include <support/TemporaryFolder.h>
#include <vantor_gui_magic/Core/vantor_SafeFileWriter.h>

#include <csignal>
#include <functional>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using vantor::SafeFileWriter;
using Outcome = SafeFileWriter::Outcome;

namespace
{
    // The length comes from the string, not from a terminator, so zero bytes in the content would
    // be passed on too.
    SafeFileWriter::Result write (const juce::File& file, const std::string& bytes)
    {
        return SafeFileWriter::write (file, bytes.data(), bytes.size());
    }

    // Follows symbolic links. The result of loading is not checked, so a missing file reads as an
    // empty string, just like an empty file; tests that care about the difference check for
    // existence as well.
    std::string contentOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block.toString().toStdString();
    }

    // Uses lstat, so a symbolic link reports its own type and not that of its target. The value
    // holds both type and permission bits; callers mask it with S_IFMT or 07777. If the call
    // fails, the test is marked as failed and 0 comes back.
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

        // Folders and hidden files are listed too, so a leftover shows up whatever its name looks
        // like.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());

        // A folder is read in no fixed order; sorting lets the tests compare whole lists.
        names.sort (false);
        return names;
    }

    /** A Unix socket bound at a path, closed again on destruction. */
    struct BoundSocket
    {
        // The descriptor member is declared further down but is initialised before this body runs,
        // so bind already has an open socket. The path must fit into sun_path, which is far
        // shorter than the longest path the system allows; a longer one would be cut off.
        explicit BoundSocket (const juce::File& file)
        {
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            file.getFullPathName().copyToUTF8 (address.sun_path, sizeof (address.sun_path));
            EXPECT_EQ (::bind (descriptor, reinterpret_cast<const sockaddr*> (&address), sizeof (address)), 0);
        }

        // Closing the descriptor does not remove the socket's name from the folder.
        ~BoundSocket()  { ::close (descriptor); }

        const int descriptor = ::socket (AF_UNIX, SOCK_STREAM, 0);
    };

    /** A file size limit for this process, as a full disk would stop the write: a write beyond it
        fails with EFBIG (the signal that would end the process is ignored meanwhile).
    */
    struct ScopedFileSizeLimit
    {
        // The signal is ignored before the limit drops, so no write can end the process in
        // between. Only the soft limit changes; the hard one is kept, which is what lets an
        // ordinary user raise the soft limit again afterwards.
        explicit ScopedFileSizeLimit (rlim_t bytes)
        {
            EXPECT_EQ (::getrlimit (RLIMIT_FSIZE, &previous), 0);
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);
            rlimit limit = previous;
            limit.rlim_cur = bytes;
            EXPECT_EQ (::setrlimit (RLIMIT_FSIZE, &limit), 0);
        }

        // Undoes the constructor in reverse: the old limit returns first, while SIGXFSZ is still
        // ignored.
        ~ScopedFileSizeLimit()
        {
            ::setrlimit (RLIMIT_FSIZE, &previous);
            std::signal (SIGXFSZ, previousHandler);
        }

        rlimit previous {};
        void (*previousHandler) (int) = nullptr;
    };

    /** The user another user's files and links belong to in these tests. */
    constexpr uid_t nobody = 65534;

    /** Makes the calling process the other user, without supplementary groups. */
    bool becomeNobody()
    {
        // The order matters: changing the groups needs root's rights, which setuid gives up for
        // good. There is no way back, so this belongs in a child process only.
        return ::setgroups (0, nullptr) == 0 && ::setgid (nobody) == 0 && ::setuid (nobody) == 0;
    }

    /** Sets the umask for the lifetime of this object. */
    struct ScopedUmask
    {
        // The umask belongs to the whole process, so files made by other threads meanwhile are
        // affected too.
        explicit ScopedUmask (mode_t mask) : previous (::umask (mask)) {}
        ~ScopedUmask()  { ::umask (previous); }

        const mode_t previous;
    };

    /** Runs the check in a child process and returns its exit status (the child of a process with
        threads makes few calls beyond system calls).
    */
    int exitStatusOf (const std::function<int()>& check)
    {
        // The child leaves through _exit, which runs no destructors and no exit handlers. Objects
        // copied by the fork, such as the test's temporary folder, are therefore cleaned up by the
        // parent alone. The check has to report through its return value, of which only the low 8
        // bits arrive.
        const auto child = ::fork();

        if (child == 0)
            ::_exit (check());

        int status = 0;
        // A failed fork, a failed wait and a child ended by a signal all give -1, which no exit
        // status can equal.
        return child > 0 && ::waitpid (child, &status, 0) == child && WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    }
}

TEST (SafeFileWriterTest, WhatIsNoFileIsRefusedAtOnceAndStaysWhatItWas)
{
    const TemporaryFolder folder;
    const auto fifo = folder.getFolder().getChildFile ("fifo.xml");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto socketFile = folder.getFolder().getChildFile ("socket.xml");
    // Stays bound until the end of the test, so the write meets a live socket.
    const BoundSocket socket (socketFile);
    const auto subFolder = folder.getFolder().getChildFile ("folder.xml");
    ASSERT_TRUE (subFolder.createDirectory());

    // Devices made in the folder (the system's own /dev/null and /dev/full stay out of reach of a
    // faulty writer); making them needs root, else those cases are left out.
    const auto null = folder.getFolder().getChildFile ("null.xml");
    const auto full = folder.getFolder().getChildFile ("full.xml");
    // A device node is defined by its type and its major and minor numbers, not by its name, so
    // these behave like the system's null and full devices.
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
        // The same outcome and the same text are expected for every kind here; the type is then
        // read again to show that the write did not put a regular file in its place.
        const auto result = write (c.file, "<magic/>");
        EXPECT_EQ (result.outcome, Outcome::notRegular);
        EXPECT_TRUE (result.describe().contains ("FIFO")) << result.describe();
        EXPECT_EQ (modeOf (c.file) & S_IFMT, c.kind);
    }

    // The complete listing also proves that the refused writes left no temporary file.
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
    // A relative link is resolved from the folder the link lies in, not from the working directory
    // of the process.
    ASSERT_EQ (::symlink ("absolute.xml", relativeLink.getFullPathName().toRawUTF8()), 0);

    // The write goes through two links: relative.xml to absolute.xml to real/layout.xml. Renaming
    // a new file onto the path as given would replace the first link and leave the target old,
    // which the following checks would notice.
    ASSERT_TRUE (write (relativeLink, "new").wasWritten());
    EXPECT_EQ (contentOf (target), "new");
    EXPECT_TRUE (relativeLink.isSymbolicLink());
    EXPECT_TRUE (absoluteLink.isSymbolicLink());
    EXPECT_EQ (modeOf (target) & 07777, 0640u);
    // The target's folder is the one looked at, since a temporary file beside the target would be
    // left there and not beside the links.
    EXPECT_EQ (namesIn (realFolder), juce::StringArray ({ "layout.xml" }));

    // A link to nothing yet makes its target; links that go round in a circle lead to no file.
    const auto dangling = folder.getFolder().getChildFile ("dangling.xml");
    ASSERT_EQ (::symlink ("real/new.xml", dangling.getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (write (dangling, "made").wasWritten());
    EXPECT_EQ (contentOf (realFolder.getChildFile ("new.xml")), "made");
    EXPECT_TRUE (dangling.isSymbolicLink());

    const auto loop = folder.getFolder().getChildFile ("loop.xml");
    // The link names itself, so following it never arrives; the writer has to give up with an
    // outcome of its own instead of going round for ever.
    ASSERT_EQ (::symlink ("loop.xml", loop.getFullPathName().toRawUTF8()), 0);
    EXPECT_EQ (write (loop, "x").outcome, Outcome::tooManyLinks);
    EXPECT_TRUE (loop.isSymbolicLink());
}

TEST (SafeFileWriterTest, TheFileKeepsItsPermissionBitsAndANewFileGetsTheUsualOnes)
{
    const TemporaryFolder folder;

    // Some of these modes do not survive being merely asked for when a file is created: under a
    // umask of 022, 0664 would come out as 0644. The saved file must have the old bits whatever
    // the umask is.
    for (const mode_t mode : { 0600u, 0640u, 0664u, 0604u, 0700u })
    {
        SCOPED_TRACE (mode);
        const auto file = folder.getFolder().getChildFile ("layout.xml");
        ASSERT_TRUE (file.replaceWithText ("old"));
        // Set after the text is written, so the mode does not depend on how the file was made.
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), mode), 0);

        ASSERT_TRUE (write (file, "new").wasWritten());
        EXPECT_EQ (contentOf (file), "new");
        EXPECT_EQ (modeOf (file) & 07777, mode);
    }

    // Fixed for this one write, as the expected mode depends on it, and put back before the first
    // assertion so that a failure cannot leave it changed for later tests.
    const auto mask = ::umask (022);
    const auto made = folder.getFolder().getChildFile ("made.xml");
    const auto result = write (made, "new");
    ::umask (mask);
    ASSERT_TRUE (result.wasWritten());
    // The usual 0666 without the bits of the umask 022 gives 0644.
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

    // Replacing a file by renaming needs write permission on the folder only, so the file's own
    // bits would not stop it. The refusal has to come from a check the writer makes itself.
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
    // 65536 bytes against a limit of 4096: the start of the data can be stored before the error
    // comes, so this is a write that breaks off and not one that cannot begin.
    const std::string large (64 * 1024, 'x');

    // Declared outside the block so that the checks run with the limit lifted; otherwise it would
    // also apply to a test log written to a file.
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
    // A default File has an empty path, which is reported before there is any system error to
    // speak of.
    EXPECT_EQ (write (juce::File(), "x").outcome, Outcome::noPath);

    // The writer does not make missing parent folders; the system's ENOENT is handed on in the
    // result.
    const auto result = write (folder.getFolder().getChildFile ("missing/layout.xml"), "x");
    EXPECT_EQ (result.outcome, Outcome::cannotCreate);
    EXPECT_EQ (result.error, ENOENT);

    const auto name = folder.getFolder().getChildFile ("taken.xml");
    // The first call makes an empty file and so claims the name. The second finds it taken and
    // returns false, which lets a caller pick an unused name without a separate check for
    // existence.
    EXPECT_TRUE (SafeFileWriter::createNew (name));
    EXPECT_FALSE (SafeFileWriter::createNew (name));
    EXPECT_TRUE (name.existsAsFile());
    EXPECT_EQ (name.getSize(), 0);
}

TEST (SafeFileWriterTest, ALinkIsFollowedFromTheFolderItReallyLiesIn)
{
    // alias -> real/sub, and real/sub/layout.xml -> ../target.xml: the link names real/target.xml,
    // whatever stands at ./target.xml beside the alias.
    const TemporaryFolder folder;
    const auto root = folder.getFolder();
    ASSERT_TRUE (root.getChildFile ("real/sub").createDirectory());
    ASSERT_EQ (::symlink ("real/sub", root.getChildFile ("alias").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("../target.xml", root.getChildFile ("real/sub/layout.xml").getFullPathName().toRawUTF8()), 0);
    const auto unrelated = root.getChildFile ("target.xml");
    ASSERT_TRUE (unrelated.replaceWithText ("unrelated"));

    // Shortening the path as text would turn alias/../target.xml into ./target.xml and overwrite
    // the unrelated file. The ".." has to be taken from real/sub, where the link really lies.
    ASSERT_TRUE (write (root.getChildFile ("alias/layout.xml"), "made").wasWritten());
    EXPECT_EQ (contentOf (root.getChildFile ("real/target.xml")), "made");
    EXPECT_EQ (contentOf (unrelated), "unrelated");
    EXPECT_TRUE (root.getChildFile ("real/sub/layout.xml").isSymbolicLink());

    // The first write made the target, this one replaces it; both must find the same file.
    ASSERT_TRUE (write (root.getChildFile ("alias/layout.xml"), "again").wasWritten());
    EXPECT_EQ (contentOf (root.getChildFile ("real/target.xml")), "again");
    EXPECT_EQ (contentOf (unrelated), "unrelated");
    EXPECT_EQ (namesIn (root.getChildFile ("real")), juce::StringArray ({ "sub", "target.xml" }));
}

TEST (SafeFileWriterTest, AnotherUsersLinkInAStickyFolderEveryoneMayWriteIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make links and folders of another user";

    struct Case
    {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner, linkOwner;
        bool toExistingFile, followed;
    };

    // A link is refused only if its folder is both sticky and writable by everyone, and the link
    // belongs neither to the caller nor to the folder's owner. Mode 01755 lacks the write bit for
    // others and 00777 lacks the sticky bit, so in those two folders even another user's link is
    // followed.
    const Case cases[] = {
        { "another user's link to a file of mine in a sticky folder",        01777, 0,      nobody, true,  false },
        { "another user's link to a new name in a sticky folder",            01777, 0,      nobody, false, false },
        { "my own link in a sticky folder",                                  01777, 0,      0,      true,  true },
        { "the sticky folder's owner's link",                                01777, nobody, nobody, true,  true },
        { "another user's link in a folder everyone may write, not sticky",  00777, 0,      nobody, true,  true },
        { "another user's link in a sticky folder only its owner may write", 01755, 0,      nobody, true,  true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const TemporaryFolder folder;
        const auto shared = folder.getFolder().getChildFile ("shared");
        ASSERT_TRUE (shared.createDirectory());
        ASSERT_EQ (::chown (shared.getFullPathName().toRawUTF8(), c.folderOwner, c.folderOwner), 0);
        // Set explicitly because the umask would have taken the write bits for others away when
        // the folder was made.
        ASSERT_EQ (::chmod (shared.getFullPathName().toRawUTF8(), c.folderMode), 0);

        // Lies outside the shared folder, so that only the link is exposed to the folder's rules.
        const auto mine = folder.getFolder().getChildFile ("mine.xml");

        if (c.toExistingFile)
        {
            ASSERT_TRUE (mine.replaceWithText ("mine"));
            ASSERT_EQ (::chmod (mine.getFullPathName().toRawUTF8(), 0600), 0);
        }

        const auto link = shared.getChildFile ("settings.xml");
        ASSERT_EQ (::symlink (mine.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
        // lchown changes the owner of the link itself; chown would follow it and change the
        // target, or fail where there is none.
        ASSERT_EQ (::lchown (link.getFullPathName().toRawUTF8(), c.linkOwner, c.linkOwner), 0);

        const auto result = write (link, "written");

        if (c.followed)
        {
            EXPECT_TRUE (result.wasWritten()) << result.describe();
            EXPECT_EQ (contentOf (mine), "written");
        }
        else
        {
            EXPECT_EQ (result.outcome, Outcome::protectedLink);
            EXPECT_TRUE (result.describe().contains ("another user's symbolic link")) << result.describe();
            // A refused link to a new name must not have created that name either.
            EXPECT_EQ (mine.existsAsFile(), c.toExistingFile);

            if (c.toExistingFile)
                EXPECT_EQ (contentOf (mine), "mine");
        }

        // Followed or refused, the link is still a link and nothing else has appeared beside it.
        EXPECT_TRUE (link.isSymbolicLink());
        EXPECT_EQ (namesIn (shared), juce::StringArray ({ "settings.xml" }));
    }
}

TEST (SafeFileWriterTest, AnotherUserNeverOpensTheNewBytesOfAFileOnlyItsOwnerMayRead)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to look on as another user";

    // The other user watches the folder and opens every file made in it at once: a descriptor
    // opened on the temporary file would read the new bytes once they are written.
    const TemporaryFolder folder;
    // The other user must be able to enter and list the folder; otherwise the watch would fail and
    // the test would show nothing.
    ASSERT_EQ (::chmod (folder.getFolder().getFullPathName().toRawUTF8(), 0755), 0);
    const auto file = folder.getFolder().getChildFile ("settings.xml");
    ASSERT_TRUE (file.replaceWithText ("old"));
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0600), 0);
    const auto folderPath = folder.getFolder().getFullPathName().toStdString();
    // With this mask a file created with the usual 0666 becomes 0644, readable by the other user.
    // A temporary file that is narrowed to 0600 only later would thus be open to the watcher for a
    // moment.
    const ScopedUmask mask (022);

    // Both pipes lead from child to parent: one carries a byte once the watch stands, the other
    // the final count.
    int ready[2], report[2];
    ASSERT_EQ (::pipe (ready), 0);
    ASSERT_EQ (::pipe (report), 0);
    const auto watcher = ::fork();
    ASSERT_GE (watcher, 0);

    if (watcher == 0)
    {
        const auto watch = ::inotify_init1 (IN_CLOEXEC);
        // The user is changed before the watch is added and the folder opened, so everything from
        // here on happens with the other user's rights. As root the watcher could open any file
        // and the count would mean nothing.
        const auto watched = becomeNobody() && watch >= 0 && ::inotify_add_watch (watch, folderPath.c_str(), IN_CREATE) >= 0;
        const auto directory = ::open (folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const auto signalled = ::write (ready[1], "r", 1) == 1;
        // The byte is sent even if the watch failed, so the parent does not wait in vain; it then
        // learns of the failure from the count -1.
        int opened = watched && directory >= 0 && signalled ? 0 : -1;
        // The events are read in place through a cast pointer, so the buffer needs their
        // alignment.
        alignas (inotify_event) char events[4096];

        for (bool stopped = opened < 0; ! stopped;)
        {
            // Waits until something happens; one read may return several events at once.
            const auto length = ::read (watch, events, sizeof (events));

            for (auto offset = ssize_t (0); length > 0 && offset < length;)
            {
                const auto* event = reinterpret_cast<const inotify_event*> (events + offset);
                // Events differ in length: the fixed part is followed by len bytes of name
                // including padding. Stepping by the fixed size alone would land inside a name.
                offset += static_cast<ssize_t> (sizeof (inotify_event) + event->len);

                // An event without a name, such as the one for an overflowed queue, gives nothing
                // to open.
                if (event->len == 0)
                    continue;

                // The stop file itself is not opened or counted. A name that has already been
                // renamed away fails to open and does not count either.
                if (std::strcmp (event->name, "stop") == 0)
                    stopped = true;
                else if (const auto descriptor = ::openat (directory, event->name, O_RDONLY | O_NONBLOCK | O_CLOEXEC); descriptor >= 0)
                    ++opened, ::close (descriptor);
            }

            // An error or an empty read ends the loop, which would otherwise spin.
            stopped = stopped || length <= 0;
        }

        ::_exit (::write (report[1], &opened, sizeof (opened)) == (ssize_t) sizeof (opened) ? 0 : 1);
    }

    // The parent keeps only the reading ends, so a child that ended early ends the reads too.
    ::close (ready[1]);
    ::close (report[1]);
    char signal = 0;
    // Waits for the child's byte; saving earlier could create files before anyone watches. If the
    // child died, the read returns 0 and the saves are skipped.
    const auto watching = ::read (ready[0], &signal, 1) == 1;

    // Whether the watcher gets in during one save is a matter of timing, so many saves give it
    // many chances.
    for (int save = 0; watching && save < 100; ++save)
        EXPECT_TRUE (write (file, "secret " + std::to_string (save)).wasWritten());

    // A file made in place (no rename) ends the watch; a watcher that misses it is ended after a while.
    const auto stop = folder.getFolder().getChildFile ("stop").getFullPathName();
    ::close (::open (stop.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    // The wait is limited to 10 seconds. Killing the watcher closes its writing end, so the read
    // below returns without data instead of blocking.
    pollfd answer { report[0], POLLIN, 0 };

    if (::poll (&answer, 1, 10000) != 1)
        ::kill (watcher, SIGKILL);

    // Keeps "no report came" (-2) apart from "the watch failed" (-1) and from a real count.
    int opened = -2;
    EXPECT_EQ (::read (report[0], &opened, sizeof (opened)), (ssize_t) sizeof (opened));
    int status = 0;
    EXPECT_EQ (::waitpid (watcher, &status, 0), watcher);

    ::close (ready[0]);
    ::close (report[0]);
    // Asserted only after the child has been reaped and the pipes closed, since ASSERT_TRUE leaves
    // the test at once.
    ASSERT_TRUE (watching) << "the watcher did not start";

    EXPECT_EQ (opened, 0) << "the other user opened that many of the new files (-1: the watch failed)";
    EXPECT_EQ (contentOf (file), "secret 99");
    EXPECT_EQ (modeOf (file) & 07777, 0600u);
}

TEST (SafeFileWriterTest, NamesUpToTheFileSystemsLongestAreSavedAndLongerOnesRefused)
{
    const TemporaryFolder folder;
    const std::string euro ("\xe2\x82\xac");
    std::string euros;

    // Stops at 85 characters of 3 bytes, exactly 255 bytes. The limit counts bytes, so a writer
    // that counted characters would misjudge this name.
    while (euros.size() + euro.size() <= 255)
        euros += euro;

    struct Case { const char* name; std::string fileName; };

    // The ".xml" adds 4 bytes: 229 + 4 = 233, which leaves 22 of the 255 bytes for what a
    // temporary name adds. From 234 on the name alone still fits, but the name with that addition
    // does not.
    const Case cases[] = {
        { "233 bytes, the temporary name just fits", std::string (229, 'a') + ".xml" },
        { "234 bytes", std::string (230, 'b') + ".xml" },
        { "255 bytes", std::string (251, 'c') + ".xml" },
        { "255 bytes of three-byte characters", euros },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder.getFolder().getChildFile (juce::String::fromUTF8 (c.fileName.c_str()));
        // Makes sure the conversion to a juce::String kept each byte, as the lengths are the point
        // of the test.
        ASSERT_EQ (file.getFileName().getNumBytesAsUTF8(), c.fileName.size());

        // The first write makes the file and the second replaces it, so both ways are tried with
        // each name.
        ASSERT_TRUE (write (file, "first").wasWritten());
        const auto result = write (file, "second");
        EXPECT_TRUE (result.wasWritten()) << result.describe();
        EXPECT_EQ (contentOf (file), "second");
        EXPECT_EQ (namesIn (folder.getFolder()), juce::StringArray (file.getFileName()));
        // Cleared for the next round, whose listing must hold its own file only.
        file.deleteFile();
    }

    // One byte above 255: here the name itself cannot exist, so no shorter temporary name would
    // help.
    const auto result = write (folder.getFolder().getChildFile (juce::String::repeatedString ("d", 256)), "x");
    EXPECT_EQ (result.outcome, Outcome::nameTooLong);
    EXPECT_TRUE (result.describe().contains ("name is longer")) << result.describe();
    EXPECT_TRUE (namesIn (folder.getFolder()).isEmpty());
}

TEST (SafeFileWriterTest, AReadOnlyFileSystemIsNamedAsSuch)
{
    // A file system mounted read-only in a mount namespace of the child's own: the system's
    // mounts stay as they are. Exit status 77 when the child may not mount.
    const TemporaryFolder folder;
    const auto mountPoint = folder.getFolder().getFullPathName().toStdString();
    // These paths are fixed before the mount; in the child they lead into the file system mounted
    // over the folder, while the parent's folder stays empty.
    const auto existing = folder.getFolder().getChildFile ("layout.xml");
    const auto link = folder.getFolder().getChildFile ("link.xml");
    const auto fresh = folder.getFolder().getChildFile ("new.xml");

    const auto status = exitStatusOf ([&]
    {
        // Making the mounts private comes before mounting: a new namespace may still share mount
        // events with the old one, and the tmpfs would then appear there too. The namespace and
        // its mounts go away with the child.
        if (::unshare (CLONE_NEWNS) != 0
            || ::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount ("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
            return 77;

        // The file and the link are made while the file system is still writable; only then is it
        // mounted again as read-only.
        if (! existing.replaceWithText ("old") || ::symlink ("layout.xml", link.getFullPathName().toRawUTF8()) != 0
            || ::mount (nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return 76;

        int failures = 0;

        for (const auto& file : { existing, link, fresh })
        {
            const auto result = write (file, "new");
            // Each file adds one binary digit, the first being the highest: existing 4, link 2,
            // new name 1. If only the link fails, the value runs 0, 1, 2. At most 7 is reached,
            // well away from 75 to 77.
            failures = failures * 2 + (result.outcome == Outcome::readOnlyFileSystem && result.error == EROFS
                                       && result.describe() == "the file system is read-only" ? 0 : 1);
        }

        // The untouched bytes and the absent new file are checked in the child, because the parent
        // cannot see into this mount.
        return existing.loadFileAsString() == "old" && ! fresh.exists() ? failures : 75;
    });

    if (status == 77)
        GTEST_SKIP() << "needs root (CAP_SYS_ADMIN) to mount a file system";

    EXPECT_EQ (status, 0) << "bits of the existing file, the link and the new name not named read-only (76, 75: set-up, bytes)";
}
