#pragma once

#include <juce_core/juce_core.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <utility>

namespace vantor
{

/** Owns an open file descriptor and closes it when it goes; reads retry when a signal interrupts
    them. Files from outside are opened with openForReading, which never waits (a FIFO or device
    at the path opens at once, and the caller turns it away after a look at the open file).
*/
class FileDescriptor
{
public:
    /** Takes over a descriptor (-1 for none). */
    explicit FileDescriptor (int descriptorToOwn = -1) noexcept : descriptor (descriptorToOwn) {}
    ~FileDescriptor();

    /** Takes over the other's descriptor, leaving it with none. */
    FileDescriptor (FileDescriptor&& other) noexcept : descriptor (other.release()) {}

    /** Closes this descriptor and takes over the other's. */
    FileDescriptor& operator= (FileDescriptor&& other) noexcept;

    /** Opens the file read-only without blocking, never as a controlling terminal, closed on exec.
        Invalid when the open fails, with errno telling why.
    */
    static FileDescriptor openForReading (const juce::File& file);

    bool isValid() const noexcept     { return descriptor >= 0; }
    int get() const noexcept          { return descriptor; }

    /** Gives the descriptor up without closing it (-1 for none): the caller closes it. */
    int release() noexcept            { return std::exchange (descriptor, -1); }

    /** fstat(2) of the open file: true when info was filled. */
    bool getStatus (struct stat& info) const noexcept;

    /** read(2), made again after an interruption: the bytes read, 0 at the end, -1 on an error. */
    ssize_t read (void* buffer, size_t size) const noexcept;

    /** pread(2) at an offset, made again after an interruption. */
    ssize_t readAt (void* buffer, size_t size, off_t offset) const noexcept;

private:
    int descriptor;

    JUCE_DECLARE_NON_COPYABLE (FileDescriptor)
};

} // namespace vantor
