/*
 * Wraps the system calls behind an owned descriptor, with -1 standing for none, so that close runs
 * once for each descriptor held.
 */
#include "vantor_FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vantor
{

FileDescriptor::~FileDescriptor()
{
    if (descriptor >= 0)
        ::close (descriptor);
}

FileDescriptor& FileDescriptor::operator= (FileDescriptor&& other) noexcept
{
    // Without this test a self-move would close the descriptor and then keep its number.
    if (this != &other)
    {
        if (descriptor >= 0)
            ::close (descriptor);

        descriptor = other.release();
    }

    return *this;
}

FileDescriptor FileDescriptor::openForReading (const juce::File& file)
{
    return FileDescriptor (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

bool FileDescriptor::getStatus (struct stat& info) const noexcept
{
    return descriptor >= 0 && ::fstat (descriptor, &info) == 0;
}

ssize_t FileDescriptor::read (void* buffer, size_t size) const noexcept
{
    for (;;)
    {
        const auto count = ::read (descriptor, buffer, size);

        // A short count goes back as it is: asking for 100 bytes may give 40, and the caller must
        // loop for the rest.
        if (count >= 0 || errno != EINTR)
            return count;
    }
}

ssize_t FileDescriptor::readAt (void* buffer, size_t size, off_t offset) const noexcept
{
    for (;;)
    {
        const auto count = ::pread (descriptor, buffer, size, offset);

        if (count >= 0 || errno != EINTR)
            return count;
    }
}

} // namespace vantor
