#include "vantor_AtomicFileReplace.h"

#include "vantor_FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor
{

namespace
{
    constexpr int maxNameAttempts = 100;

    /** write(2) of all the bytes, made again after an interruption or a short write. */
    bool writeAll (int descriptor, const char* bytes, size_t numBytes) noexcept
    {
        while (numBytes > 0)
        {
            const auto written = ::write (descriptor, bytes, numBytes);

            if (written < 0 && errno == EINTR)
                continue;

            if (written <= 0)
                return false;

            bytes += written;
            numBytes -= static_cast<size_t> (written);
        }

        return true;
    }

    /** A new, empty file beside the target with a name nobody uses, opened for writing: its
        descriptor, or -1. */
    int createSibling (const juce::File& target, juce::File& created)
    {
        juce::Random random;

        for (int attempt = 0; attempt < maxNameAttempts; ++attempt)
        {
            const auto name = "." + target.getFileName() + ".tmp-" + juce::String::toHexString (random.nextInt64());
            created = target.getSiblingFile (name);

            const auto descriptor = ::open (created.getFullPathName().toRawUTF8(),
                                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);

            if (descriptor >= 0 || errno != EEXIST)
                return descriptor;
        }

        return -1;
    }

    /** fsync(2) of the folder, so that the rename itself reaches the disk. */
    void syncFolder (const juce::File& folder) noexcept
    {
        const FileDescriptor descriptor (::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));

        if (descriptor.isValid())
            ::fsync (descriptor.get());
    }
}

bool AtomicFileReplace::write (const juce::File& target, const void* data, size_t numBytes)
{
    if (target == juce::File() || (data == nullptr && numBytes > 0))
        return false;

    const auto folder = target.getParentDirectory();
    folder.createDirectory();

    juce::File temporary;
    bool written = false;

    {
        const FileDescriptor descriptor (createSibling (target, temporary));

        if (! descriptor.isValid())
            return false;

        struct stat existing {};

        written = writeAll (descriptor.get(), static_cast<const char*> (data), numBytes)
               && (::stat (target.getFullPathName().toRawUTF8(), &existing) != 0
                    || ! S_ISREG (existing.st_mode)
                    || ::fchmod (descriptor.get(), existing.st_mode & 07777) == 0)
               && ::fsync (descriptor.get()) == 0;
    }

    // Closing a descriptor can report nothing that fsync did not, so a write that got this far is whole.
    if (! written || ::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        ::unlink (temporary.getFullPathName().toRawUTF8());
        return false;
    }

    syncFolder (folder);
    return true;
}

} // namespace vantor
