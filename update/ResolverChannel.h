#pragma once

#include <juce_core/juce_core.h>

/** The c-ares channel that host lookups share, kept from one lookup to the next: making one reads
    the system's resolver configuration and hosts file, which a lookup every second while offline
    would otherwise do each time. It is made again when one of the watched files (by default the
    resolver configuration and the hosts file) has changed since it was made. One thread at a time.
*/
class ResolverChannel
{
public:
    /** A channel whose queries give up after about timeoutMs, watching the given files. */
    explicit ResolverChannel (int timeoutMs, juce::StringArray watchedFiles = { "/etc/resolv.conf", "/etc/hosts" });
    ~ResolverChannel();

    /** The channel (an ares_channel), made anew first when a watched file changed; null when c-ares
        could not make one. Queries still going on an old channel are cancelled when it is replaced.
    */
    void* get();

    /** How many channels have been made so far. */
    int getChannelsMade() const noexcept    { return channelsMade; }

private:
    /** What is known of the watched files: each one's inode, size and modification time. */
    juce::String describeWatchedFiles() const;
    void destroy();

    const int queryTimeoutMs;
    const juce::StringArray watched;
    void* handle = nullptr;
    juce::String madeFrom;
    int channelsMade = 0;

    JUCE_DECLARE_NON_COPYABLE (ResolverChannel)
};
