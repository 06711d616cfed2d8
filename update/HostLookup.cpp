/*
 * Resolves a host name with c-ares without blocking: the constructor starts the query, and the
 * owner's calls to process() move it forward until the callback or the deadline sets done. That
 * callback is the one place where addresses are added, and it runs inside c-ares calls made by
 * this object, on the calling thread. Cancelling acts on the whole channel, which is why a channel
 * can carry only one lookup at a time.
 */
#include "HostLookup.h"

#include "ResolverChannel.h"

#include <ares.h>
#include <arpa/inet.h>
#include <netinet/in.h>

namespace
{
    // Gives an empty text for other address families or a failed conversion; the callback drops
    // those entries. IPv6 is bracketed so that a port can follow it in a URL.
    juce::String addressText (const ares_addrinfo_node& node)
    {
        char text[INET6_ADDRSTRLEN] = {};

        if (node.ai_family == AF_INET)
        {
            const auto& address = reinterpret_cast<const sockaddr_in&> (*node.ai_addr);
            return inet_ntop (AF_INET, &address.sin_addr, text, sizeof (text)) != nullptr ? juce::String (text) : juce::String();
        }

        if (node.ai_family == AF_INET6)
        {
            const auto& address = reinterpret_cast<const sockaddr_in6&> (*node.ai_addr);
            return inet_ntop (AF_INET6, &address.sin6_addr, text, sizeof (text)) != nullptr ? "[" + juce::String (text) + "]" : juce::String();
        }

        return {};
    }
}

struct HostLookup::Channel
{
    ares_channel handle = nullptr;
    // A value of the wrapping millisecond counter, so it is compared by signed difference, not
    // with a plain less-than.
    juce::uint32 deadline = 0;
};

HostLookup::HostLookup (ResolverChannel& resolver, const juce::String& hostName, int timeoutMs)
    : channel (std::make_unique<Channel>())
{
    channel->deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    // Without a name or a channel the lookup counts as done at once, with no addresses, and later
    // calls never reach the null handle.
    channel->handle = hostName.isNotEmpty() ? static_cast<ares_channel> (resolver.get()) : nullptr;

    if (channel->handle == nullptr)
    {
        done = true;
        return;
    }

    ares_addrinfo_hints hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_flags = ARES_AI_NOSORT;

    // The callback may run before this call returns, and it also runs on cancellation. It holds
    // this object's address, so the object must stay in place until then.
    ares_getaddrinfo (channel->handle, hostName.toRawUTF8(), nullptr, &hints,
                      [] (void* user, int status, int, ares_addrinfo* result)
                      {
                          auto& lookup = *static_cast<HostLookup*> (user);

                          if (status == ARES_SUCCESS && result != nullptr)
                              for (const auto* node = result->nodes; node != nullptr; node = node->ai_next)
                                  lookup.addresses.addIfNotAlreadyThere (addressText (*node));

                          lookup.addresses.removeEmptyStrings();
                          lookup.done = true;

                          if (result != nullptr)
                              ares_freeaddrinfo (result);
                      },
                      this);
}

HostLookup::~HostLookup()
{
    // Ends what is still going; the callback runs once more here, while the object still exists.
    if (channel->handle != nullptr && ! done)
        ares_cancel (channel->handle);
}

std::vector<HostLookup::Socket> HostLookup::getSockets() const
{
    std::vector<Socket> sockets;

    if (done)
        return sockets;

    ares_socket_t descriptors[ARES_GETSOCK_MAXNUM] = {};
    const auto bits = ares_getsock (channel->handle, descriptors, ARES_GETSOCK_MAXNUM);

    for (int i = 0; i < ARES_GETSOCK_MAXNUM; ++i)
    {
        const auto read = ARES_GETSOCK_READABLE (bits, i) != 0;
        const auto write = ARES_GETSOCK_WRITABLE (bits, i) != 0;

        if (read || write)
            sockets.push_back ({ descriptors[i], read, write });
    }

    return sockets;
}

int HostLookup::getWaitMs (int longestMs) const
{
    if (done)
        return 0;

    // The signed difference survives the counter's wrap: a deadline of 5 with the counter at
    // 0xFFFFFFFB leaves 10 ms. A deadline already past is negative and becomes a wait of 0.
    const auto untilDeadline = (int) (channel->deadline - juce::Time::getMillisecondCounter());
    auto waitMs = juce::jlimit (0, juce::jmax (0, longestMs), untilDeadline);

    timeval longest { waitMs / 1000, (waitMs % 1000) * 1000 };
    timeval next {};

    // Picks the earlier of the wait so far and c-ares' next query timeout. Microseconds round up,
    // so 1500 become 2 ms and the owner does not wake just before the timeout is due.
    if (const auto* until = ares_timeout (channel->handle, &longest, &next))
        waitMs = (int) (until->tv_sec * 1000 + (until->tv_usec + 999) / 1000);

    return waitMs;
}

void HostLookup::process (const std::vector<Socket>& ready)
{
    if (done)
        return;

    for (const auto& socket : ready)
        ares_process_fd (channel->handle, socket.read ? socket.descriptor : ARES_SOCKET_BAD,
                         socket.write ? socket.descriptor : ARES_SOCKET_BAD);

    // Timeouts are handled on every call, also when no socket was ready.
    ares_process_fd (channel->handle, ARES_SOCKET_BAD, ARES_SOCKET_BAD);

    // Cancelling runs the callback before it returns; the addresses are then cleared so that a
    // timeout reads as a failure.
    if (! done && (int) (channel->deadline - juce::Time::getMillisecondCounter()) <= 0)
    {
        ares_cancel (channel->handle);
        addresses.clear();
        done = true;
    }
}

bool HostLookup::isAddressLiteral (const juce::String& host)
{
    in_addr v4 {};
    in6_addr v6 {};

    // "[::1]" is tested as "::1"; an IPv6 address without brackets falls through to the IPv4 test
    // and is no literal.
    if (host.startsWithChar ('[') && host.endsWithChar (']'))
        return inet_pton (AF_INET6, host.substring (1, host.length() - 1).toRawUTF8(), &v6) == 1;

    return inet_pton (AF_INET, host.toRawUTF8(), &v4) == 1;
}
