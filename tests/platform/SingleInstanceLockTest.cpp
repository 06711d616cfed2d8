#include <gtest/gtest.h>

#include "SingleInstanceLock.h"
#include "support/MessagePump.h"
#include "support/TemporaryFolder.h"

#include <algorithm>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
    const juce::String name ("VRX50 Noise Cancellation Tool");
}

TEST (SingleInstanceLock, LivesInTheRuntimeFolderElseTheApplicationDataFolder)
{
    TemporaryFolder runtime, data;
    const auto runtimePath = runtime.getFolder().getFullPathName();
    const auto expectedName = name + ".lock";

    struct Case { const char* what; const char* xdgRuntimeDir; juce::File dataFolder; juce::File expected; };

    const Case cases[] = {
        { "runtime folder",          runtimePath.toRawUTF8(), data.getFolder(), runtime.getFolder().getChildFile (expectedName) },
        { "no runtime folder",       nullptr,                 data.getFolder(), data.getFolder().getChildFile (expectedName) },
        { "relative runtime folder", "run/user",              data.getFolder(), data.getFolder().getChildFile (expectedName) },
        { "missing runtime folder",  "/nonexistent/run/user", data.getFolder(), data.getFolder().getChildFile (expectedName) },
        { "neither",                 nullptr,                 juce::File(),     juce::File() },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SingleInstanceLock::locate (name, c.xdgRuntimeDir, c.dataFolder), c.expected) << c.what;
}

TEST (SingleInstanceLock, OneHolderAtATimeAndTheFileIsTheUsersOwn)
{
    TemporaryFolder runtime;
    ScopedEnvironmentVariable runtimeDir ("XDG_RUNTIME_DIR", runtime.getFolder().getFullPathName().toRawUTF8());

    {
        const SingleInstanceLock first (name);
        EXPECT_FALSE (first.isHeldElsewhere());

        // Even within one process a second lock of the name does not get in.
        const SingleInstanceLock second (name);
        EXPECT_TRUE (second.isHeldElsewhere());

        // Another name is another program.
        const SingleInstanceLock other (name + " 2");
        EXPECT_FALSE (other.isHeldElsewhere());

        struct stat info {};
        ASSERT_EQ (::stat (runtime.getFolder().getChildFile (name + ".lock").getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 0777, 0600u);
    }

    // Released with its holder; the file left behind stands in nobody's way.
    const SingleInstanceLock again (name);
    EXPECT_FALSE (again.isHeldElsewhere());
}

TEST (SingleInstanceLock, ALockThatCannotBeMadeHoldsNothingBack)
{
    TemporaryFolder runtime;
    ScopedEnvironmentVariable runtimeDir ("XDG_RUNTIME_DIR", runtime.getFolder().getFullPathName().toRawUTF8());

    // A link in the lock's place is not followed.
    const auto lockFile = runtime.getFolder().getChildFile (name + ".lock");
    const auto target = runtime.getFolder().getChildFile ("elsewhere");
    ASSERT_TRUE (target.createSymbolicLink (lockFile, true));

    const SingleInstanceLock lock (name);
    EXPECT_FALSE (lock.isHeldElsewhere());
    EXPECT_FALSE (target.exists());
}

namespace
{
    /** A holder and a later start in one process: two lock objects of one name, the first holding
        it and listening, with what reached it.
    */
    struct LaterStart : public ::testing::Test
    {
        juce::File socketFile() const   { return runtime.getFolder().getChildFile (name + ".socket"); }

        void listen()
        {
            holder->listenForLaterStarts ([this] (const juce::String& commandLine)
            {
                EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
                received.add (commandLine);
            });
        }

        /** Connects to the holder's socket as a client of its own would, sends the bytes and keeps the
            connection open for as long as the object lives (or closes it at once).
        */
        struct RawClient
        {
            RawClient (const juce::File& socketFile, const std::string& bytes, bool closeAtOnce = true)
                : descriptor (::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
            {
                sockaddr_un address {};
                address.sun_family = AF_UNIX;
                std::strncpy (address.sun_path, socketFile.getFullPathName().toRawUTF8(), sizeof (address.sun_path) - 1);
                connected = ::connect (descriptor, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;

                if (connected && ! bytes.empty())
                    EXPECT_EQ (::send (descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL), (ssize_t) bytes.size());

                if (closeAtOnce)
                    close();
            }

            ~RawClient()   { close(); }

            /** True once the holder has closed its end (looked at without waiting). */
            bool isClosedByHolder() const
            {
                char byte = 0;
                return ::recv (descriptor, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
            }

            void close()
            {
                if (descriptor >= 0)
                    ::close (descriptor);

                descriptor = -1;
            }

            int descriptor;
            bool connected = false;
        };

        /** A new holder that gives connected clients patienceMs to say something, listening. */
        void listenWithPatience (int patienceMs)
        {
            holder.reset();
            holder = std::make_unique<SingleInstanceLock> (name, patienceMs);
            listen();
            ASSERT_TRUE (holder->isListening());
        }

        /** Clients that connect one after another, the holder taking each in turn, and say nothing. */
        std::vector<std::unique_ptr<RawClient>> connectSilentClients (int count)
        {
            std::vector<std::unique_ptr<RawClient>> clients;

            for (int i = 0; i < count; ++i)
            {
                clients.push_back (std::make_unique<RawClient> (socketFile(), std::string(), false));
                EXPECT_TRUE (clients.back()->connected);
                pump (5);
            }

            return clients;
        }

        TemporaryFolder runtime;
        ScopedEnvironmentVariable runtimeDir { "XDG_RUNTIME_DIR", runtime.getFolder().getFullPathName().toRawUTF8() };
        std::unique_ptr<SingleInstanceLock> holder = std::make_unique<SingleInstanceLock> (name);
        juce::StringArray received;
    };
}

TEST_F (LaterStart, ReachesTheHolderOnTheMessageThreadThroughAnOwnerOnlySocket)
{
    ASSERT_FALSE (holder->isHeldElsewhere());
    EXPECT_EQ (SingleInstanceLock::socketFor (runtime.getFolder().getChildFile (name + ".lock")), socketFile());

    // Nobody listens yet: the later start waits its time, then gives up.
    {
        const SingleInstanceLock later (name);
        ASSERT_TRUE (later.isHeldElsewhere());
        EXPECT_FALSE (later.tellHolder ("--early", 100));
    }

    listen();
    ASSERT_TRUE (holder->isListening());

    struct stat info {};
    ASSERT_EQ (::lstat (socketFile().getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISSOCK (info.st_mode));
    EXPECT_EQ (info.st_mode & 0777, 0600u);
    EXPECT_EQ (info.st_uid, ::geteuid());

    for (const auto* commandLine : { "", "--minimised", u8"--file \"/tmp/声音 1.wav\"" })
    {
        const SingleInstanceLock later (name);
        EXPECT_TRUE (later.tellHolder (juce::String::fromUTF8 (commandLine))) << commandLine;
        EXPECT_TRUE (pumpUntil ([this, commandLine] { return received.contains (juce::String::fromUTF8 (commandLine)); })) << commandLine;
    }

    EXPECT_EQ (received.size(), 3);

    // The holder itself, and a lock of another name, have nobody to tell.
    EXPECT_FALSE (holder->tellHolder ("--self", 0));
    const SingleInstanceLock other (name + " 2");
    EXPECT_FALSE (other.tellHolder ("--other", 0));
}

TEST_F (LaterStart, TheSocketGoesWithItsHolderAndAStaleOneIsReplaced)
{
    listen();
    ASSERT_TRUE (holder->isListening());
    holder.reset();
    EXPECT_FALSE (socketFile().exists());

    // A copy that ended without cleaning up leaves a socket nobody listens at; the next holder
    // takes its place.
    const auto stale = ::socket (AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy (address.sun_path, socketFile().getFullPathName().toRawUTF8(), sizeof (address.sun_path) - 1);
    ASSERT_EQ (::bind (stale, reinterpret_cast<const sockaddr*> (&address), sizeof (address)), 0);
    ::close (stale);

    holder = std::make_unique<SingleInstanceLock> (name);
    listen();
    EXPECT_TRUE (holder->isListening());
    const SingleInstanceLock later (name);
    EXPECT_TRUE (later.tellHolder ("--again"));
    EXPECT_TRUE (pumpUntil ([this] { return received.contains ("--again"); }));
}

TEST_F (LaterStart, WhatIsNotTheUsersSocketIsNeitherUsedNorRemoved)
{
    const auto target = runtime.getFolder().getChildFile ("elsewhere");

    struct Case { const char* what; std::function<bool()> place; };
    const Case cases[] = {
        { "a plain file", [this] { return socketFile().replaceWithText ("not a socket"); } },
        { "a link",       [&]    { return target.replaceWithText ("") && target.createSymbolicLink (socketFile(), true); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (c.place());

        listen();
        EXPECT_FALSE (holder->isListening());
        struct stat info {};
        EXPECT_EQ (::lstat (socketFile().getFullPathName().toRawUTF8(), &info), 0) << "it was removed";
        EXPECT_FALSE (S_ISSOCK (info.st_mode));

        const SingleInstanceLock later (name);
        const auto before = juce::Time::getMillisecondCounter();
        EXPECT_FALSE (later.tellHolder ("--start", 2000));
        EXPECT_LT (juce::Time::getMillisecondCounter() - before, 1000u) << "refused without waiting";

        ASSERT_EQ (::unlink (socketFile().getFullPathName().toRawUTF8()), 0);
    }

    EXPECT_TRUE (target.existsAsFile());
}

TEST_F (LaterStart, WhatAClientSendsReachesTheHolderOnlyWhenItIsAWholeCommandLine)
{
    listen();
    ASSERT_TRUE (holder->isListening());

    // A client that connects and sends nothing holds the holder up for a bounded time only.
    {
        const RawClient silent (socketFile(), {}, false);
        ASSERT_TRUE (silent.connected);
        pump (700);
    }

    const std::string tooLong ((size_t) SingleInstanceLock::maxCommandLineBytes + 1, 'a');

    for (const auto& bytes : { std::string ("\xc3\x28 not UTF-8"), std::string ("\xf8\x88\x80\x80\x80"), tooLong })
    {
        const RawClient client (socketFile(), bytes);
        EXPECT_TRUE (client.connected);
    }

    const SingleInstanceLock later (name);
    EXPECT_FALSE (later.tellHolder (juce::String (tooLong)));
    EXPECT_TRUE (later.tellHolder ("--last"));
    EXPECT_TRUE (pumpUntil ([this] { return received.contains ("--last"); }));
    EXPECT_EQ (received, juce::StringArray ("--last"));
}

TEST_F (LaterStart, ClientsThatSayNothingNeverHoldUpTheMessageThread)
{
    // A holder that gives its clients far longer than the test takes before it lets them go.
    ASSERT_NO_FATAL_FAILURE (listenWithPatience (10000));

    struct TickCounter : public juce::Timer
    {
        void timerCallback() override   { ++ticks; }
        int ticks = 0;
    };

    // Silent clients that keep their connections open, as a loop of them would; each one the
    // holder waited on would hold every message back while it waited.
    const auto silent = connectSilentClients (8);

    const auto anyClosed = [&] { return std::any_of (silent.begin(), silent.end(), [] (const auto& c) { return c->isClosedByHolder(); }); };

    // Timer callbacks and a later start's message arrive while every silent client is still connected.
    TickCounter counter;
    counter.startTimer (10);
    ASSERT_TRUE (pumpUntil ([&] { return counter.ticks >= 20; }, 5000));
    EXPECT_FALSE (anyClosed());

    const SingleInstanceLock later (name);
    ASSERT_TRUE (later.tellHolder ("--while-they-wait"));
    ASSERT_TRUE (pumpUntil ([this] { return received.contains ("--while-they-wait"); }, 5000));
    EXPECT_FALSE (anyClosed());
    EXPECT_EQ (received, juce::StringArray ("--while-they-wait"));
}

TEST_F (LaterStart, AStormOfSilentClientsPutsTheOldestOutAndTheNewestStartIsHeard)
{
    // Long enough that only the storm, not the time, can put a client out before the count.
    constexpr int patienceMs = 2000;
    ASSERT_NO_FATAL_FAILURE (listenWithPatience (patienceMs));

    // Taken in turn, so that the backlog of connections the holder has not yet taken stays short.
    const auto silent = connectSilentClients (3 * SingleInstanceLock::maxPendingStarts);
    pump (50);
    const auto open = std::count_if (silent.begin(), silent.end(), [] (const auto& c) { return ! c->isClosedByHolder(); });
    EXPECT_LE (open, SingleInstanceLock::maxPendingStarts);
    EXPECT_TRUE (silent.front()->isClosedByHolder());
    EXPECT_FALSE (silent.back()->isClosedByHolder());

    const SingleInstanceLock later (name);
    ASSERT_TRUE (later.tellHolder ("--after-the-storm"));
    EXPECT_TRUE (pumpUntil ([this] { return received.contains ("--after-the-storm"); }, 5000));

    // The rest have their time and go unheard.
    EXPECT_TRUE (pumpUntil ([&] { return std::all_of (silent.begin(), silent.end(), [] (const auto& c) { return c->isClosedByHolder(); }); },
                            patienceMs + 5000));
    EXPECT_EQ (received, juce::StringArray ("--after-the-storm"));
}

TEST_F (LaterStart, AnotherUsersSocketOrClientIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";

    constexpr uid_t nobody = 65534;
    listen();
    ASSERT_TRUE (holder->isListening());

    // Another user's process that could reach the socket (were its mode and folder open) is not heard.
    ASSERT_EQ (::chmod (runtime.getFolder().getFullPathName().toRawUTF8(), 0755), 0);
    ASSERT_EQ (::chmod (socketFile().getFullPathName().toRawUTF8(), 0666), 0);

    // The child of a process with threads makes system calls only.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy (address.sun_path, socketFile().getFullPathName().toRawUTF8(), sizeof (address.sun_path) - 1);
    const char message[] = "--from-nobody";
    const auto child = ::fork();
    ASSERT_GE (child, 0);

    if (child == 0)
    {
        const auto client = ::socket (AF_UNIX, SOCK_STREAM, 0);
        const auto reached = ::setgid (nobody) == 0 && ::setuid (nobody) == 0
                          && ::connect (client, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0
                          && ::send (client, message, sizeof (message) - 1, MSG_NOSIGNAL) == (ssize_t) sizeof (message) - 1;
        ::_exit (reached ? 0 : 1);
    }

    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "the other user's client could not connect";
    pump (700);
    EXPECT_TRUE (received.isEmpty());

    // A socket of another user's in the place is not connected to.
    ASSERT_EQ (::chown (socketFile().getFullPathName().toRawUTF8(), nobody, nobody), 0);
    const SingleInstanceLock later (name);
    EXPECT_FALSE (later.tellHolder ("--to-nobody", 200));
    pump (200);
    EXPECT_TRUE (received.isEmpty());
}
