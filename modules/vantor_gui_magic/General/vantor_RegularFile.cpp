#include "vantor_RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor
{

namespace
{
    /** Closes a file descriptor when it goes out of scope. */
    class ScopedDescriptor
    {
    public:
        explicit ScopedDescriptor (int fd) noexcept : descriptor (fd) {}
        ~ScopedDescriptor()                          { if (descriptor >= 0) ::close (descriptor); }

        int get() const noexcept                     { return descriptor; }

    private:
        int descriptor;

        JUCE_DECLARE_NON_COPYABLE (ScopedDescriptor)
    };
}

RegularFile::Outcome RegularFile::read (const juce::File& file, size_t maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();

    if (file == juce::File())
        return Outcome::missing;

    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer, and the check on the open
    // file below turns it away, also when the path was swapped after any earlier look at it.
    const ScopedDescriptor descriptor (::open (file.getFullPathName().toRawUTF8(),
                                               O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));

    if (descriptor.get() < 0)
        return errno == ENOENT || errno == ENOTDIR ? Outcome::missing : Outcome::unreadable;

    struct stat info {};

    if (::fstat (descriptor.get(), &info) != 0)
        return Outcome::unreadable;

    if (! S_ISREG (info.st_mode))
        return Outcome::notRegular;

    if (info.st_size < 0 || static_cast<unsigned long long> (info.st_size) > maxBytes)
        return Outcome::tooLarge;

    juce::MemoryBlock content (static_cast<size_t> (info.st_size));
    size_t size = 0;

    // The file may grow while it is read: one byte past its stated size tells that it did.
    while (size <= content.getSize())
    {
        if (size == content.getSize())
        {
            char extra = 0;
            const auto got = ::read (descriptor.get(), &extra, 1);

            if (got == 0)
                break;

            if (got < 0 && errno == EINTR)
                continue;

            return got < 0 ? Outcome::unreadable : Outcome::tooLarge;
        }

        const auto got = ::read (descriptor.get(), static_cast<char*> (content.getData()) + size, content.getSize() - size);

        if (got < 0 && errno == EINTR)
            continue;

        if (got < 0)
            return Outcome::unreadable;

        if (got == 0)
            break;

        size += static_cast<size_t> (got);
    }

    content.setSize (size);
    bytes.swapWith (content);
    return Outcome::read;
}

} // namespace vantor
