#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace vantor
{

/** Replaces a file's content so that what stood there is either kept whole or replaced whole, and
    never turned into something else.

    The bytes go into a temporary file in the target's own folder, are flushed to the disk (fsync)
    and then renamed over the target. Symbolic links are followed as the kernel follows them: the
    folders of the path and of each link's text are opened by the kernel (a "../" in a link goes up
    from the folder the link really lies in), and the rename happens inside the folder so opened. A
    link in a sticky folder that everyone may write (such as /tmp) is followed only when it belongs
    to this user or to the folder's owner, as the kernel's protected_symlinks rule says, whatever that
    setting is: another user's link there never makes a save write one of this user's files. The
    link itself stays and its target gets the bytes.

    The temporary file is made with no more permission bits than the target's owner has (a new file:
    0666 less the umask), so nobody who may not read the target ever opens it; it then takes the
    target's bits (and, where allowed, its owner and group). Its name is the target's name with a
    dot before and a random part after, cut short when a long name would not fit the file system.
    Never written: a folder, FIFO, device or socket, a file on a read-only file system, and a file
    without write permission for this user; a file nobody may write (no write bit at all) is refused
    also for root, who could write it. When any step fails the temporary file goes and the target
    keeps its old bytes. The rename makes a new file: other hard links to the old one keep the old
    bytes, and extended attributes (ACLs) are not copied.
*/
class SafeFileWriter
{
public:
    /** What a write came to. */
    enum class Outcome
    {
        written,
        noPath,             ///< an empty path
        notRegular,         ///< a folder, FIFO, device or socket stands at the path
        readOnly,           ///< the file is not writable for this user
        readOnlyFileSystem, ///< the file's folder lies on a file system mounted read-only
        nameTooLong,        ///< a name in the path is longer than the file system takes
        tooManyLinks,       ///< the symbolic links do not end in a file
        protectedLink,      ///< another user's link in a sticky folder everyone may write
        cannotCreate,       ///< no temporary file could be made in the target's folder
        writeFailed,        ///< writing the bytes failed (a full disk, a file size limit)
        flushFailed,        ///< the bytes could not be flushed to the disk
        replaceFailed       ///< the temporary file could not be renamed over the target
    };

    /** The outcome and, for a failed system call, its errno. */
    struct Result
    {
        Outcome outcome = Outcome::written;
        int error = 0;

        bool wasWritten() const noexcept    { return outcome == Outcome::written; }

        /** A short reason for the user ("it is a FIFO, device or socket", "No space left on device"...);
            empty when written.
        */
        juce::String describe() const;
    };

    /** Replaces the file's content with the bytes, as the class comment says. */
    static Result write (const juce::File& target, const void* data, size_t numBytes);

    /** Creates an empty file at the path unless anything stands there already (O_EXCL): true when
        this call made it, so two writers never take the same new name.
    */
    static bool createNew (const juce::File& file);
};

} // namespace vantor
