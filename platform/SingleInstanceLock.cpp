#include "SingleInstanceLock.h"

#include <vantor_gui_magic/Core/vantor_ApplicationDataFolder.h>
#include <vantor_gui_magic/Core/vantor_FileDescriptor.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
    /** How often the holder looks for connections that have had their time. */
    constexpr int pendingCheckIntervalMs = 50;

    /** Starts that may wait for the holder to take their connection. */
    constexpr int listenBacklog = 8;

    /** The pause between a later start's attempts to reach a holder that does not listen yet. */
    constexpr int retryPauseMs = 20;

    /** The longest a later start's send may wait (the command line fits the socket's buffer). */
    constexpr timeval sendTimeout { 1, 0 };

    /** The socket address of a path; false when the path is too long for one. */
    bool makeAddress (const juce::File& socketFile, sockaddr_un& address)
    {
        const auto path = socketFile.getFullPathName().toStdString();
        address = {};
        address.sun_family = AF_UNIX;

        if (path.empty() || path.size() >= sizeof (address.sun_path))
            return false;

        std::memcpy (address.sun_path, path.c_str(), path.size() + 1);
        return true;
    }

    /** True when the process at the other end of a connected socket runs as this user. */
    bool peerIsThisUser (int socket)
    {
        ucred credentials {};
        socklen_t size = sizeof (credentials);
        return ::getsockopt (socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
            && credentials.uid == ::geteuid();
    }

    /** True when lstat's answer describes a socket of this user's (a link to one is not). */
    bool isUsersSocket (const struct stat& info)
    {
        return S_ISSOCK (info.st_mode) && info.st_uid == ::geteuid();
    }

    /** The command line of a start's whole message; nothing when it is not UTF-8. */
    std::optional<juce::String> decodeCommandLine (const std::string& bytes)
    {
        if (! juce::CharPointer_UTF8::isValidString (bytes.data(), (int) bytes.size()))
            return {};

        return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
    }

    enum class Delivery { sent, noListenerYet, refused };

    /** One attempt to hand the bytes to the listener at the socket. */
    Delivery deliver (const juce::File& socketFile, const std::string& bytes)
    {
        sockaddr_un address;

        if (! makeAddress (socketFile, address))
            return Delivery::refused;

        struct stat info {};

        if (::lstat (address.sun_path, &info) != 0)
            return errno == ENOENT ? Delivery::noListenerYet : Delivery::refused;

        if (! isUsersSocket (info))
            return Delivery::refused;

        const vantor::FileDescriptor connection (::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));

        if (! connection.isValid())
            return Delivery::refused;

        if (::connect (connection.get(), reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0)
            return (errno == ECONNREFUSED || errno == ENOENT || errno == EINTR) ? Delivery::noListenerYet : Delivery::refused;

        if (! peerIsThisUser (connection.get()))
            return Delivery::refused;

        // A listener that reads nothing cannot hold this start up for long.
        ::setsockopt (connection.get(), SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof (sendTimeout));

        for (size_t sent = 0; sent < bytes.size();)
        {
            const auto count = ::send (connection.get(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);

            if (count < 0 && errno == EINTR)
                continue;

            if (count <= 0)
                return Delivery::refused;

            sent += (size_t) count;
        }

        return Delivery::sent;
    }
}

//==============================================================================
/** A later start's connection while its command line arrives: the bytes so far and when it came. */
struct SingleInstanceLock::PendingStart
{
    const juce::int64 id;
    const vantor::FileDescriptor connection;
    const juce::uint32 acceptedMs;
    std::string bytes;
};

//==============================================================================
juce::File SingleInstanceLock::locate (const juce::String& name, const char* xdgRuntimeDir,
                                       const juce::File& applicationDataFolder)
{
    const auto fileName = juce::File::createLegalFileName (name) + ".lock";

    if (xdgRuntimeDir != nullptr && xdgRuntimeDir[0] == '/')
    {
        const juce::File runtimeFolder (juce::String::fromUTF8 (xdgRuntimeDir));

        if (runtimeFolder.isDirectory())
            return runtimeFolder.getChildFile (fileName);
    }

    if (applicationDataFolder == juce::File())
        return {};

    return applicationDataFolder.getChildFile (fileName);
}

juce::File SingleInstanceLock::socketFor (const juce::File& lockFile)
{
    return lockFile.withFileExtension ("socket");
}

SingleInstanceLock::SingleInstanceLock (const juce::String& name, int pendingStartTimeout)
    : lockFile (locate (name, std::getenv ("XDG_RUNTIME_DIR"), vantor::getApplicationDataFolder())),
      pendingStartTimeoutMs ((juce::uint32) juce::jmax (1, pendingStartTimeout))
{
    if (lockFile == juce::File() || ! lockFile.getParentDirectory().createDirectory())
        return;

    // The user's own file, never followed through a link someone else left there.
    descriptor = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);

    if (descriptor < 0)
        return;

    // flock belongs to the open file, not to the process: every object is a lock of its own.
    while (::flock (descriptor, LOCK_EX | LOCK_NB) != 0)
    {
        if (errno == EINTR)
            continue;

        heldElsewhere = (errno == EWOULDBLOCK);
        ::close (descriptor);
        descriptor = -1;
        return;
    }
}

SingleInstanceLock::~SingleInstanceLock()
{
    stopTimer();

    while (! pendingStarts.empty())
        dropPendingStart (pendingStarts.front()->id);

    if (listener >= 0)
    {
        juce::LinuxEventLoop::unregisterFdCallback (listener);
        ::close (listener);

        // Not juce::File::deleteFile: JUCE takes a socket for a folder (its mode has the folder bit).
        ::unlink (socketFor (lockFile).getFullPathName().toRawUTF8());
    }

    if (descriptor >= 0)
        ::close (descriptor);
}

void SingleInstanceLock::listenForLaterStarts (std::function<void (const juce::String&)> onLaterStart)
{
    if (descriptor < 0 || listener >= 0)
        return;

    const auto socketFile = socketFor (lockFile);
    sockaddr_un address;

    if (! makeAddress (socketFile, address))
        return;

    // Only the holder gets here, so a socket in the place was left by a copy that has ended and is
    // replaced; anything else there is not ours to remove.
    struct stat info {};

    if (::lstat (address.sun_path, &info) == 0 && (! isUsersSocket (info) || ::unlink (address.sun_path) != 0))
        return;

    vantor::FileDescriptor listening (::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));

    // Nobody can connect before listen, so the mode is the owner's alone before anyone can.
    if (! listening.isValid() || ::bind (listening.get(), reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0)
        return;

    if (::chmod (address.sun_path, 0600) != 0 || ::listen (listening.get(), listenBacklog) != 0)
    {
        ::unlink (address.sun_path);
        return;
    }

    listener = listening.release();
    onStart = std::move (onLaterStart);
    juce::LinuxEventLoop::registerFdCallback (listener, [this] (int) { acceptLaterStarts(); });
}

void SingleInstanceLock::acceptLaterStarts()
{
    // One start per call: the event loop calls again while more wait, with other messages between.
    vantor::FileDescriptor connection (::accept4 (listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));

    if (! connection.isValid() || ! peerIsThisUser (connection.get()))
        return;

    if (pendingStarts.size() >= (size_t) maxPendingStarts)
        dropPendingStart (pendingStarts.front()->id);

    const auto id = nextPendingId++;
    const auto socket = connection.get();
    pendingStarts.push_back (std::unique_ptr<PendingStart> (new PendingStart { id, vantor::FileDescriptor (connection.release()),
                                                                               juce::Time::getMillisecondCounter(), {} }));

    // The callback names its start by id: the event loop may still call it in the round in which
    // the start was dropped, when the descriptor may already belong to another.
    juce::LinuxEventLoop::registerFdCallback (socket, [this, id] (int) { readPendingStart (id); });

    if (! isTimerRunning())
        startTimer (pendingCheckIntervalMs);
}

void SingleInstanceLock::readPendingStart (juce::int64 id)
{
    const auto found = std::find_if (pendingStarts.begin(), pendingStarts.end(), [id] (const auto& p) { return p->id == id; });

    if (found == pendingStarts.end())
        return;

    auto& start = **found;

    // What has arrived, never waiting for more: the socket does not block.
    for (;;)
    {
        char buffer[1024];
        const auto count = start.connection.read (buffer, sizeof (buffer));

        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;

        if (count < 0 || start.bytes.size() + (size_t) count > (size_t) maxCommandLineBytes)
        {
            dropPendingStart (id);
            return;
        }

        if (count == 0)
            break;

        start.bytes.append (buffer, (size_t) count);
    }

    // The start has closed its end: its message is whole. It goes before the callback runs, which
    // may do anything, this object's end included.
    const auto commandLine = decodeCommandLine (start.bytes);
    dropPendingStart (id);

    if (commandLine.has_value() && onStart != nullptr)
        onStart (*commandLine);
}

void SingleInstanceLock::dropPendingStart (juce::int64 id)
{
    const auto found = std::find_if (pendingStarts.begin(), pendingStarts.end(), [id] (const auto& p) { return p->id == id; });

    if (found == pendingStarts.end())
        return;

    juce::LinuxEventLoop::unregisterFdCallback ((*found)->connection.get());
    pendingStarts.erase (found);

    if (pendingStarts.empty())
        stopTimer();
}

void SingleInstanceLock::timerCallback()
{
    const auto now = juce::Time::getMillisecondCounter();
    std::vector<juce::int64> expired;

    for (const auto& start : pendingStarts)
        if (now - start->acceptedMs >= pendingStartTimeoutMs)
            expired.push_back (start->id);

    for (const auto id : expired)
        dropPendingStart (id);
}

bool SingleInstanceLock::tellHolder (const juce::String& commandLine, int timeoutMs) const
{
    const auto bytes = commandLine.toStdString();

    if (! heldElsewhere || bytes.size() > (size_t) maxCommandLineBytes)
        return false;

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);

    for (;;)
    {
        const auto delivery = deliver (socketFor (lockFile), bytes);

        if (delivery != Delivery::noListenerYet)
            return delivery == Delivery::sent;

        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        juce::Thread::sleep (retryPauseMs);
    }
}
