#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

class ResolverChannel;

/** Looks up the addresses of one host name, driven step by step by the thread that owns it.

    The lookup runs on the caller's thread without a thread of its own (through c-ares, on the
    shared channel of a ResolverChannel), so an owner that retries cheaply costs no thread and no
    new channel per try: it waits on getSockets() for at most getWaitMs(), then calls process(). The
    lookup gives up after about timeoutMs. Destroying it cancels what is still going. One thread at a
    time, one lookup at a time on a channel, which must outlive it.
*/
class HostLookup
{
public:
    /** Starts looking up hostName on the resolver's channel; it may already be done when the
        constructor returns. */
    HostLookup (ResolverChannel& resolver, const juce::String& hostName, int timeoutMs);
    ~HostLookup();

    /** True once the addresses are known or the lookup has failed. */
    bool isDone() const noexcept                            { return done; }

    /** The host's addresses as text (IPv6 ones in brackets), empty until done and after a failure. */
    const juce::StringArray& getAddresses() const noexcept  { return addresses; }

    /** A socket the lookup waits on, and what for. */
    struct Socket
    {
        int descriptor;
        bool read, write;
    };

    /** The sockets to wait on while the lookup is not done. */
    std::vector<Socket> getSockets() const;

    /** How long the owner may wait before calling process() even if no socket is ready. */
    int getWaitMs (int longestMs) const;

    /** Lets the lookup read and write the sockets that are ready (none: only its timeouts). */
    void process (const std::vector<Socket>& ready);

    /** True for an IPv4 address or a bracketed IPv6 address, which need no lookup. */
    static bool isAddressLiteral (const juce::String& host);

private:
    struct Channel;

    std::unique_ptr<Channel> channel;
    juce::StringArray addresses;
    bool done = false;

    JUCE_DECLARE_NON_COPYABLE (HostLookup)
};
