#include "vantor_RegularFile.h"

#include "vantor_FileDescriptor.h"

#include <cerrno>

namespace vantor
{

RegularFile::Outcome RegularFile::read (const juce::File& file, size_t maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();

    if (file == juce::File())
        return Outcome::missing;

    // The open never waits (a FIFO opens at once instead of waiting for a writer), and the check on
    // the open file below turns it away, also when the path was swapped after any earlier look at it.
    const auto descriptor = FileDescriptor::openForReading (file);

    if (! descriptor.isValid())
        return errno == ENOENT || errno == ENOTDIR ? Outcome::missing : Outcome::unreadable;

    struct stat info {};

    if (! descriptor.getStatus (info))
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
            const auto got = descriptor.read (&extra, 1);

            if (got == 0)
                break;

            return got < 0 ? Outcome::unreadable : Outcome::tooLarge;
        }

        const auto got = descriptor.read (static_cast<char*> (content.getData()) + size, content.getSize() - size);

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
