#include "vantor_SafeFileWriter.h"

#include "vantor_FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace vantor
{

namespace
{
    /** As many links as the kernel follows in one path before it gives up (ELOOP). */
    constexpr int maxLinksFollowed = 40;

    constexpr int temporaryNameAttempts = 16;

    /** The random part of a temporary file's name: 16 hexadecimal digits. */
    constexpr size_t randomDigits = 16;

    /** What a temporary file's name adds to the target's: a dot before, a dot and the random part
        and ".tmp" after.
    */
    constexpr size_t temporaryNameExtra = 1 + 1 + randomDigits + 4;

    constexpr mode_t permissionBits = S_IRWXU | S_IRWXG | S_IRWXO;

    using Outcome = SafeFileWriter::Outcome;

    SafeFileWriter::Result failure (Outcome outcome, int error = errno) noexcept
    {
        return { outcome, error };
    }

    /** The outcome of a failed look-up or open of a folder or name, by its errno. */
    SafeFileWriter::Result lookupFailure (int error) noexcept
    {
        switch (error)
        {
            case ELOOP:         return failure (Outcome::tooManyLinks, error);
            case ENAMETOOLONG:  return failure (Outcome::nameTooLong, error);
            case EROFS:         return failure (Outcome::readOnlyFileSystem, error);
            default:            return failure (Outcome::cannotCreate, error);
        }
    }

    /** The name a path ends in and the folder it lies in, that folder opened (O_PATH) by the kernel. */
    struct Place
    {
        FileDescriptor folder;
        std::string name;
        bool exists = false;
        struct stat info {};
    };

    /** Opens a folder for looking up names in it (O_PATH): a relative path is taken from the folder
        given, an absolute one from the root. The kernel follows the links on the way.
    */
    FileDescriptor openFolder (int from, const std::string& path)
    {
        return FileDescriptor (::openat (from, path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }

    /** Splits a path at its last slash into the folder part ("/" for one right under the root, "."
        for none) and the name after it.
    */
    std::pair<std::string, std::string> splitPath (const std::string& path)
    {
        const auto slash = path.rfind ('/');

        if (slash == std::string::npos)
            return { ".", path };

        return { slash == 0 ? std::string ("/") : path.substr (0, slash), path.substr (slash + 1) };
    }

    /** A name that stands for a folder whatever lies there. */
    bool namesAFolder (const std::string& name)
    {
        return name.empty() || name == "." || name == "..";
    }

    /** The kernel's protected_symlinks rule: a link in a sticky folder that everyone may write is
        followed only when it belongs to this user or to the folder's owner.
    */
    bool isProtectedLink (const struct stat& folderInfo, const struct stat& linkInfo)
    {
        const auto stickyAndOpen = (folderInfo.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
        return stickyAndOpen && linkInfo.st_uid != ::geteuid() && linkInfo.st_uid != folderInfo.st_uid;
    }

    /** The text of the link at the name in the folder, empty when it cannot be read. */
    std::string readLink (int folder, const std::string& name)
    {
        char buffer[PATH_MAX];
        const auto length = ::readlinkat (folder, name.c_str(), buffer, sizeof (buffer));

        if (length <= 0 || static_cast<size_t> (length) >= sizeof (buffer))
            return {};

        return std::string (buffer, static_cast<size_t> (length));
    }

    /** Finds the place the target's bytes go to: its folder opened by the kernel and the name in it,
        after every symbolic link that the name itself is has been followed.
    */
    SafeFileWriter::Result findPlace (const juce::File& target, Place& place)
    {
        auto [folderPath, name] = splitPath (target.getFullPathName().toStdString());
        place.folder = openFolder (AT_FDCWD, folderPath);

        if (! place.folder.isValid())
            return lookupFailure (errno);

        for (int followed = 0;; ++followed)
        {
            if (namesAFolder (name))
                return failure (Outcome::notRegular, 0);

            if (::fstatat (place.folder.get(), name.c_str(), &place.info, AT_SYMLINK_NOFOLLOW) != 0)
            {
                if (errno != ENOENT)
                    return lookupFailure (errno);

                place.name = name;
                place.exists = false;
                return {};
            }

            if (! S_ISLNK (place.info.st_mode))
            {
                place.name = name;
                place.exists = true;
                return {};
            }

            if (followed == maxLinksFollowed)
                return failure (Outcome::tooManyLinks, ELOOP);

            struct stat folderInfo {};

            if (::fstat (place.folder.get(), &folderInfo) != 0)
                return lookupFailure (errno);

            if (isProtectedLink (folderInfo, place.info))
                return failure (Outcome::protectedLink, EACCES);

            const auto text = readLink (place.folder.get(), name);

            if (text.empty())
                return failure (Outcome::tooManyLinks, ENOENT);

            auto [linkedFolder, linkedName] = splitPath (text);

            if (linkedFolder != ".")
            {
                auto next = openFolder (place.folder.get(), linkedFolder);

                if (! next.isValid())
                    return lookupFailure (errno);

                place.folder = std::move (next);
            }

            name = linkedName;
        }
    }

    /** 0 when this user may write the file: its write bit for us is set, and some write bit is set
        at all (root may write anything, but a file nobody may write is kept as it is); else why not
        (EACCES, EROFS).
    */
    int findWriteRefusal (const Place& place)
    {
        if ((place.info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return EACCES;

        return ::faccessat (place.folder.get(), place.name.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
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

    /** The longest name the folder's file system takes. */
    size_t longestName (int folder)
    {
        struct statfs info {};
        return ::fstatfs (folder, &info) == 0 && info.f_namelen > 0 ? static_cast<size_t> (info.f_namelen) : NAME_MAX;
    }

    /** A temporary name for the target's name: the name with a dot before and a random part after,
        so the user can tell where one left by a crash comes from. A name too long to take all that
        is cut short, at the start of a UTF-8 character.
    */
    std::string temporaryNameFor (const std::string& name, size_t longest)
    {
        auto kept = longest > temporaryNameExtra ? std::min (name.size(), longest - temporaryNameExtra) : size_t (0);

        while (kept > 0 && kept < name.size() && (static_cast<unsigned char> (name[kept]) & 0xc0) == 0x80)
            --kept;

        const auto random = juce::String::toHexString (juce::Random::getSystemRandom().nextInt64())
                                .paddedLeft ('0', static_cast<int> (randomDigits));
        return "." + name.substr (0, kept) + "." + random.toStdString() + ".tmp";
    }

    /** Opens a new temporary file in the place's folder with the given permission bits: its
        descriptor, or -1 with errno telling why.
    */
    int createTemporary (const Place& place, mode_t mode, std::string& temporaryName)
    {
        const auto longest = longestName (place.folder.get());

        for (int attempt = 0; attempt < temporaryNameAttempts; ++attempt)
        {
            temporaryName = temporaryNameFor (place.name, longest);
            const auto descriptor = ::openat (place.folder.get(), temporaryName.c_str(),
                                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);

            if (descriptor >= 0 || errno != EEXIST)
                return descriptor;
        }

        return -1;
    }

    /** True when the folder lies on a file system mounted read-only. */
    bool isOnReadOnlyFileSystem (int folder)
    {
        struct statfs info {};
        return ::fstatfs (folder, &info) == 0 && (info.f_flags & ST_RDONLY) != 0;
    }

    /** Flushes the folder, so that the rename itself outlasts a power cut. Best effort: some file
        systems do not flush folders.
    */
    void flushFolder (int folder)
    {
        const FileDescriptor descriptor (::openat (folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));

        if (descriptor.isValid())
            ::fsync (descriptor.get());
    }
}

juce::String SafeFileWriter::Result::describe() const
{
    const auto systemReason = [this] { return juce::String (std::strerror (error)); };

    switch (outcome)
    {
        case Outcome::written:              return {};
        case Outcome::noPath:               return TRANS ("no file was named");
        case Outcome::notRegular:           return TRANS ("it is a folder, FIFO, device or socket, not a file");
        case Outcome::readOnly:             return TRANS ("the file is read-only");
        case Outcome::readOnlyFileSystem:   return TRANS ("the file system is read-only");
        case Outcome::nameTooLong:          return TRANS ("its name is longer than the file system takes");
        case Outcome::tooManyLinks:         return TRANS ("its symbolic links do not lead to a file");
        case Outcome::protectedLink:        return TRANS ("it is another user's symbolic link in a folder everyone may write");
        case Outcome::cannotCreate:         return TRANS ("no temporary file could be made beside it") + ": " + systemReason();
        case Outcome::writeFailed:          return TRANS ("writing failed") + ": " + systemReason();
        case Outcome::flushFailed:          return TRANS ("flushing to the disk failed") + ": " + systemReason();
        case Outcome::replaceFailed:        return TRANS ("the file could not be replaced") + ": " + systemReason();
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

    Place place;

    if (const auto found = findPlace (target, place); ! found.wasWritten())
        return found;

    if (place.exists && ! S_ISREG (place.info.st_mode))
        return failure (Outcome::notRegular, 0);

    if (isOnReadOnlyFileSystem (place.folder.get()))
        return failure (Outcome::readOnlyFileSystem, EROFS);

    if (const auto refusal = place.exists ? findWriteRefusal (place) : 0; refusal != 0)
        return failure (refusal == EROFS ? Outcome::readOnlyFileSystem : Outcome::readOnly, refusal);

    // Until it has the target's owner and group, the new file is open to its maker alone.
    const auto initialMode = place.exists ? place.info.st_mode & S_IRWXU : mode_t (0666);
    std::string temporaryName;
    FileDescriptor descriptor (createTemporary (place, initialMode, temporaryName));

    if (! descriptor.isValid())
        return errno == EROFS ? failure (Outcome::readOnlyFileSystem) : failure (Outcome::cannotCreate);

    const auto fail = [&place, &temporaryName] (Outcome outcome)
    {
        const auto error = errno;
        ::unlinkat (place.folder.get(), temporaryName.c_str(), 0);
        return failure (outcome, error);
    };

    if (place.exists)
    {
        // Only root (or the owner, for the group) may give the new file the old one's owner and
        // group; otherwise it is this user's, as any file this user makes. The bits are ours to set.
        [[maybe_unused]] const auto ownerKept = ::fchown (descriptor.get(), place.info.st_uid, place.info.st_gid) == 0;

        if (::fchmod (descriptor.get(), place.info.st_mode & permissionBits) != 0)
            return fail (Outcome::writeFailed);
    }

    if (! writeAll (descriptor.get(), static_cast<const char*> (data), numBytes))
        return fail (Outcome::writeFailed);

    if (::fsync (descriptor.get()) != 0)
        return fail (Outcome::flushFailed);

    if (::close (descriptor.release()) != 0)
        return fail (Outcome::flushFailed);

    if (::renameat (place.folder.get(), temporaryName.c_str(), place.folder.get(), place.name.c_str()) != 0)
        return fail (Outcome::replaceFailed);

    flushFolder (place.folder.get());
    return {};
}

} // namespace vantor
