#include "vantor_SafeFileWriter.h"

#include "vantor_FileDescriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vantor
{

namespace
{
    /** As many links as the kernel follows in one path before it gives up (ELOOP). */
    constexpr int maxLinksFollowed = 40;

    constexpr int temporaryNameAttempts = 16;

    constexpr mode_t permissionBits = S_IRWXU | S_IRWXG | S_IRWXO;

    using Outcome = SafeFileWriter::Outcome;

    SafeFileWriter::Result failure (Outcome outcome, int error = errno) noexcept
    {
        return { outcome, error };
    }

    /** True when this user may write the file: its write bit for us is set, and some write bit is
        set at all (root may write anything, but a file nobody may write is kept as it is).
    */
    bool mayWrite (const juce::File& file, const struct stat& info)
    {
        return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0
               && ::faccessat (AT_FDCWD, file.getFullPathName().toRawUTF8(), W_OK, AT_EACCESS) == 0;
    }

    bool writeAll (int descriptor, const char* data, size_t numBytes) noexcept
    {
        while (numBytes > 0)
        {
            const auto written = ::write (descriptor, data, numBytes);

            if (written < 0)
            {
                if (errno == EINTR)
                    continue;

                return false;
            }

            data += written;
            numBytes -= static_cast<size_t> (written);
        }

        return true;
    }

    /** Opens a new temporary file beside the target, named after it so the user can tell where
        one left by a crash comes from: its descriptor, or -1 with errno telling why.
    */
    int createTemporary (const juce::File& target, juce::File& temporary)
    {
        for (int attempt = 0; attempt < temporaryNameAttempts; ++attempt)
        {
            temporary = target.getSiblingFile ("." + target.getFileName() + "."
                                                + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + ".tmp");
            const auto descriptor = ::open (temporary.getFullPathName().toRawUTF8(),
                                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);

            if (descriptor >= 0 || errno != EEXIST)
                return descriptor;
        }

        return -1;
    }

    /** Flushes the folder, so that the rename itself outlasts a power cut. Best effort: some file
        systems do not flush folders.
    */
    void flushFolder (const juce::File& folder)
    {
        const FileDescriptor descriptor (::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));

        if (descriptor.isValid())
            ::fsync (descriptor.get());
    }
}

juce::String SafeFileWriter::Result::describe() const
{
    const auto systemReason = [this] { return juce::String (std::strerror (error)); };

    switch (outcome)
    {
        case Outcome::written:          return {};
        case Outcome::noPath:           return TRANS ("no file was named");
        case Outcome::notRegular:       return TRANS ("it is a folder, FIFO, device or socket, not a file");
        case Outcome::readOnly:         return TRANS ("the file is read-only");
        case Outcome::tooManyLinks:     return TRANS ("its symbolic links do not lead to a file");
        case Outcome::cannotCreate:     return TRANS ("no temporary file could be made beside it") + ": " + systemReason();
        case Outcome::writeFailed:      return TRANS ("writing failed") + ": " + systemReason();
        case Outcome::flushFailed:      return TRANS ("flushing to the disk failed") + ": " + systemReason();
        case Outcome::replaceFailed:    return TRANS ("the file could not be replaced") + ": " + systemReason();
    }

    return {};
}

juce::File SafeFileWriter::followLinks (const juce::File& file)
{
    auto path = file;

    for (int followed = 0; followed <= maxLinksFollowed; ++followed)
    {
        if (! path.isSymbolicLink())
            return path;

        const auto linked = path.getNativeLinkedTarget();

        if (linked.isEmpty())
            return {};

        path = path.getParentDirectory().getChildFile (linked);
    }

    return {};
}

bool SafeFileWriter::createNew (const juce::File& file)
{
    const FileDescriptor descriptor (::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    return descriptor.isValid();
}

SafeFileWriter::Result SafeFileWriter::write (const juce::File& target, const void* data, size_t numBytes)
{
    if (target == juce::File())
        return failure (Outcome::noPath, 0);

    const auto file = followLinks (target);

    if (file == juce::File())
        return failure (Outcome::tooManyLinks, ELOOP);

    struct stat info {};
    const auto exists = ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;

    if (exists && ! S_ISREG (info.st_mode))
        return failure (Outcome::notRegular, 0);

    if (exists && ! mayWrite (file, info))
        return failure (Outcome::readOnly, EACCES);

    juce::File temporary;
    FileDescriptor descriptor (createTemporary (file, temporary));

    if (! descriptor.isValid())
        return failure (Outcome::cannotCreate);

    const auto fail = [&temporary] (Outcome outcome)
    {
        const auto error = errno;
        ::unlink (temporary.getFullPathName().toRawUTF8());
        return failure (outcome, error);
    };

    if (exists)
    {
        // Only root (or the owner, for the group) may give the new file the old one's owner and
        // group; otherwise it is this user's, as any file this user makes. The bits are ours to set.
        [[maybe_unused]] const auto ownerKept = ::fchown (descriptor.get(), info.st_uid, info.st_gid) == 0;

        if (::fchmod (descriptor.get(), info.st_mode & permissionBits) != 0)
            return fail (Outcome::writeFailed);
    }

    if (! writeAll (descriptor.get(), static_cast<const char*> (data), numBytes))
        return fail (Outcome::writeFailed);

    if (::fsync (descriptor.get()) != 0)
        return fail (Outcome::flushFailed);

    if (::close (descriptor.release()) != 0)
        return fail (Outcome::flushFailed);

    if (::rename (temporary.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
        return fail (Outcome::replaceFailed);

    flushFolder (file.getParentDirectory());
    return {};
}

} // namespace vantor
