/*
 * Keeps one c-ares channel and hands it out again for as long as the watched files look the same
 * as when it was made. get() compares, destroys and remakes it; a failed attempt leaves the handle
 * null, so the next call tries again. The object owns the channel, and a pointer from an earlier
 * get() must not be used after a later one.
 */
#include "ResolverChannel.h"

#include <ares.h>
#include <sys/stat.h>

#include <mutex>

namespace
{
    constexpr int triesPerServer = 2;

    void initialiseLibraryOnce()
    {
        static std::once_flag once;
        std::call_once (once, [] { ares_library_init (ARES_LIB_INIT_ALL); });
    }
}

// The bound is shared between the tries: 3000 ms gives 1500 ms a try. jmax keeps a tiny bound from
// rounding down to 0.
ResolverChannel::ResolverChannel (int timeoutMs, juce::StringArray watchedFiles)
    : queryTimeoutMs (juce::jmax (1, timeoutMs / triesPerServer)), watched (std::move (watchedFiles))
{
    initialiseLibraryOnce();
}

ResolverChannel::~ResolverChannel()
{
    destroy();
}

void* ResolverChannel::get()
{
    // Taken before the channel is made, so a file that changes meanwhile differs at the next call.
    const auto now = describeWatchedFiles();

    if (handle != nullptr && now == madeFrom)
        return handle;

    destroy();

    ares_options options {};
    options.timeout = queryTimeoutMs;
    options.tries = triesPerServer;
    ares_channel made = nullptr;

    if (ares_init_options (&made, &options, ARES_OPT_TIMEOUTMS | ARES_OPT_TRIES) == ARES_SUCCESS)
    {
        handle = made;
        madeFrom = now;
        ++channelsMade;
    }

    return handle;
}

juce::String ResolverChannel::describeWatchedFiles() const
{
    juce::String description;

    for (const auto& file : watched)
    {
        struct stat info {};

        if (::stat (file.toRawUTF8(), &info) == 0)
            description << (juce::int64) info.st_ino << ":" << (juce::int64) info.st_size << ":"
                        << (juce::int64) info.st_mtim.tv_sec << "." << (juce::int64) info.st_mtim.tv_nsec << ";";
        else
            description << "-;";
    }

    return description;
}

void ResolverChannel::destroy()
{
    // Ends what is still going on it; the queries' callbacks run once more here.
    if (handle != nullptr)
        ares_destroy (static_cast<ares_channel> (handle));

    handle = nullptr;
}
