#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace vantor
{

/** Replaces a file's content so that what stood there is either kept whole or replaced whole, and
    never turned into something else.

    The bytes go into a temporary file in the target's own folder, are flushed to the disk (fsync)
    and then renamed over the target. A symbolic link is followed to the file it names, so the link
    stays and its target gets the bytes. The target keeps its permission bits (and, where allowed,
    its owner and group); a new file gets the usual ones (0666 less the umask). Never written: a
    folder, FIFO, device or socket, and a file without write permission for this user; a file
    nobody may write (no write bit at all) is refused also for root, who could write it. When any
    step fails the temporary file goes and the target keeps its old bytes. The rename makes a new
    file: other hard links to the old one keep the old bytes, and extended attributes (ACLs) are
    not copied.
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
        tooManyLinks,       ///< the symbolic links do not end in a file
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

    /** The file a path stands for once its symbolic links are followed (the path itself when it is
        none, or when nothing stands there); empty when the links go round or go on too long.
    */
    static juce::File followLinks (const juce::File& file);

    /** Creates an empty file at the path unless anything stands there already (O_EXCL): true when
        this call made it, so two writers never take the same new name.
    */
    static bool createNew (const juce::File& file);
};

} // namespace vantor
