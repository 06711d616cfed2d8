/*
 * Turns a command line into a FirmwareCheck: a refusal with a problem code and a one-line message,
 * or an acceptance carrying the version read from the file. checkArguments settles the argument
 * count and passes the path to checkFirmwareFile, which tests the path, opens the file, tests what
 * it opened and reads three bytes at offset 88. The first test that fails returns at once, so
 * their order decides which problem is reported.
 */
#include "FirmwareFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vx50updater
{

namespace
{
    FirmwareCheck refused (FirmwareProblem problem, std::string message)
    {
        FirmwareCheck check;
        check.problem = problem;
        check.message = "VX50: " + std::move (message);
        return check;
    }

    // The error number arrives by value, taken at the failing call, so building these strings
    // cannot change errno before strerror uses it.
    FirmwareCheck unreadable (const std::string& path, int error)
    {
        return refused (FirmwareProblem::unreadable,
                        "cannot read firmware file: " + path + " (" + std::strerror (error) + ")");
    }

    /** Owns one open file descriptor. */
    class FileDescriptor
    {
    public:
        explicit FileDescriptor (int descriptor) noexcept : fd (descriptor) {}
        ~FileDescriptor() { if (fd >= 0) ::close (fd); }

        FileDescriptor (const FileDescriptor&) = delete;
        FileDescriptor& operator= (const FileDescriptor&) = delete;

        int get() const noexcept { return fd; }

    private:
        const int fd;
    };
}

std::string FirmwareVersion::toString() const
{
    return std::to_string (majorNumber) + "." + std::to_string (minorNumber) + "." + std::to_string (patchNumber);
}

FirmwareCheck checkArguments (const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1)
        return refused (FirmwareProblem::wrongArgumentCount,
                        "usage: VX50.exe <firmware file> (expected 1 argument, got "
                            + std::to_string (arguments.size()) + ")");

    return checkFirmwareFile (arguments.front());
}

FirmwareCheck checkFirmwareFile (const std::string& path)
{
    if (path.empty())
        return refused (FirmwareProblem::emptyPath, "firmware file path is empty");

    struct stat info {};

    if (::stat (path.c_str(), &info) != 0)
    {
        // ENOTDIR means a parent in the path is not a folder, as in "/tmp/a.bin/b" where a.bin is
        // a file.
        if (errno == ENOENT || errno == ENOTDIR)
            return refused (FirmwareProblem::notFound, "firmware file not found: " + path);

        return unreadable (path, errno);
    }

    if (! S_ISREG (info.st_mode))
        return refused (FirmwareProblem::notRegularFile, "firmware file is not a regular file: " + path);

    // O_NONBLOCK keeps the open from hanging should the path be swapped for a FIFO after the stat.
    const FileDescriptor file (::open (path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));

    if (file.get() < 0)
        return unreadable (path, errno);

    // Refills info from the descriptor, since the path may name another file by now; the type and
    // size tests below then describe the file that is read.
    if (::fstat (file.get(), &info) != 0)
        return unreadable (path, errno);

    if (! S_ISREG (info.st_mode))
        return refused (FirmwareProblem::notRegularFile, "firmware file is not a regular file: " + path);

    const auto tooShort = [&path] (long long size)
    {
        return refused (FirmwareProblem::tooShort,
                        "firmware file is too short (" + std::to_string (size) + " bytes, at least "
                            + std::to_string (minimumFirmwareSize) + " needed): " + path);
    };

    if (info.st_size < static_cast<off_t> (minimumFirmwareSize))
        return tooShort (static_cast<long long> (info.st_size));

    unsigned char bytes[firmware::versionLength] {};
    ssize_t got;

    do
        got = ::pread (file.get(), bytes, sizeof (bytes), static_cast<off_t> (firmware::versionOffset));
    while (got < 0 && errno == EINTR);

    if (got < 0)
        return unreadable (path, errno);

    // A short read means the file shrank after fstat: 2 bytes at offset 88 are reported as a size
    // of 90, one below the minimum of 91.
    if (got != static_cast<ssize_t> (sizeof (bytes)))
        return tooShort (static_cast<long long> (firmware::versionOffset) + got);

    FirmwareCheck check;
    // The bytes are unsigned, so 200 becomes version number 200 and not a negative one.
    check.version = { bytes[0], bytes[1], bytes[2] };
    return check;
}

} // namespace vx50updater
