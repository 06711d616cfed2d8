/*
 * Drives HostLookup through the steps an owner takes, and checks when ResolverChannel makes its
 * channel anew. A lookup names the sockets it waits on and for how long; runToEnd polls them and
 * hands the ready ones to process until the lookup is done or the time is up. Lookups use a
 * resolver that outlives them, and getChannelsMade counts the channels it has made, which is how
 * the tests tell reuse from renewal.
 */
#include <gtest/gtest.h>

#include "HostLookup.h"
#include "ResolverChannel.h"
#include "support/TemporaryFolder.h"

#include <poll.h>

namespace
{
    /** Drives a lookup on this thread until it is done, waiting on its sockets as an owner would. */
    bool runToEnd (HostLookup& lookup, int timeoutMs)
    {
        const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! lookup.isDone() && juce::Time::getMillisecondCounter() < until)
        {
            auto sockets = lookup.getSockets();
            std::vector<pollfd> waits;

            for (const auto& socket : sockets)
                waits.push_back ({ socket.descriptor, (short) ((socket.read ? POLLIN : 0) | (socket.write ? POLLOUT : 0)), 0 });

            // With no sockets to watch, poll just sleeps for the timeout, so the loop does not
            // spin.
            poll (waits.data(), waits.size(), lookup.getWaitMs (100));

            std::vector<HostLookup::Socket> ready;

            for (const auto& wait : waits)
                if (wait.revents != 0)
                    ready.push_back ({ wait.fd, (wait.revents & POLLIN) != 0, (wait.revents & POLLOUT) != 0 });

            // Called even when poll timed out and ready is empty, so the lookup gets its turn
            // without socket traffic.
            lookup.process (ready);
        }

        return lookup.isDone();
    }
}

TEST (HostLookup, FindsAHostsFileNameOnTheCallingThread)
{
    // "localhost" comes from the hosts file: no name server is asked. Lookups one after another
    // share one channel.
    ResolverChannel resolver (5000);

    for (int round = 0; round < 3; ++round)
    {
        HostLookup lookup (resolver, "localhost", 5000);
        ASSERT_TRUE (runToEnd (lookup, 5000));

        const auto& addresses = lookup.getAddresses();
        EXPECT_TRUE (addresses.contains ("127.0.0.1") || addresses.contains ("[::1]")) << addresses.joinIntoString (",");

        for (const auto& address : addresses)
            EXPECT_TRUE (HostLookup::isAddressLiteral (address)) << address;
    }

    EXPECT_EQ (resolver.getChannelsMade(), 1);
}

TEST (HostLookup, TheChannelIsMadeAgainOnlyWhenAWatchedFileChanges)
{
    TemporaryFolder folder;
    const auto hosts = folder.getFolder().getChildFile ("hosts");
    ASSERT_TRUE (hosts.replaceWithText ("127.0.0.1 localhost\n", false, false, "\n"));
    ResolverChannel resolver (5000, { hosts.getFullPathName() });

    ASSERT_NE (resolver.get(), nullptr);
    // Nothing has changed since the first get, so this one must reuse the channel.
    resolver.get();
    EXPECT_EQ (resolver.getChannelsMade(), 1);

    // Changed in place (another size), then replaced (another file), then gone.
    ASSERT_TRUE (hosts.appendText ("::1 localhost\n", false, false, "\n"));
    resolver.get();
    EXPECT_EQ (resolver.getChannelsMade(), 2);

    // The replacement holds the same 34 bytes as the file it replaces, so neither size nor content
    // gives the change away.
    const auto replacement = folder.getFolder().getChildFile ("hosts.new");
    ASSERT_TRUE (replacement.replaceWithText ("127.0.0.1 localhost\n::1 localhost\n", false, false, "\n"));
    ASSERT_TRUE (replacement.moveFileTo (hosts));
    resolver.get();
    EXPECT_EQ (resolver.getChannelsMade(), 3);

    ASSERT_TRUE (hosts.deleteFile());
    resolver.get();
    // The file is still missing, which is no new change: the count goes from 3 to 4, not to 5.
    resolver.get();
    EXPECT_EQ (resolver.getChannelsMade(), 4);
}

TEST (HostLookup, AnEmptyNameIsDoneAtOnceWithoutAddresses)
{
    ResolverChannel resolver (5000);
    HostLookup lookup (resolver, {}, 5000);
    EXPECT_TRUE (lookup.isDone());
    EXPECT_TRUE (lookup.getAddresses().isEmpty());
    EXPECT_TRUE (lookup.getSockets().empty());
    // A finished lookup asks for no wait, whatever limit the caller offers.
    EXPECT_EQ (lookup.getWaitMs (1000), 0);
}

TEST (HostLookup, OnlyAddressesNeedNoLookup)
{
    struct Case { const char* host; bool literal; };

    // IPv4 counts bare and IPv6 counts in brackets, the form the lookup test expects too; the
    // reverse of either is no literal, nor is a name that merely starts like an address.
    const Case cases[] = {
        { "127.0.0.1", true }, { "10.1.2.3", true }, { "[::1]", true }, { "[2001:db8::7]", true },
        { "::1", false }, { "[127.0.0.1]", false }, { "localhost", false }, { "update.example.com", false },
        { "127.0.0.1.example.com", false }, { "", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (HostLookup::isAddressLiteral (c.host), c.literal) << c.host;
}
