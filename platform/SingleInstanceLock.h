#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

/** A lock that one user's copies of the program share, so that only one of them runs at a time, with
    a side channel through which a later start tells the running copy that it was started.

    It is an advisory lock on a file of the user's own: "<name>.lock" in $XDG_RUNTIME_DIR when that
    names an existing absolute folder, otherwise in the application-data folder. Another user's lock,
    or one left by a copy that has ended, never stands in the way. The lock is held from construction
    until destruction; it belongs to this object, so a second object of the same name in the same
    process does not get it either.

    The side channel is a Unix socket beside the lock file, "<name>.socket", made by the holder with
    mode 0600. Both ends talk only to the user's own: a later start connects only to a socket that
    the user owns and whose listener runs as the user, and the holder takes only connections from
    the user's own processes. The holder reads its connections without ever waiting on one, so
    clients that connect and say nothing never hold up the message thread.
*/
class SingleInstanceLock : private juce::Timer
{
public:
    /** How long a connected start has to send its whole command line and close, unless the lock is
        given another time: a start sends it at once.
    */
    static constexpr int defaultPendingStartTimeoutMs = 300;

    /** Tries to take the lock named after the application; connected starts get pendingStartTimeoutMs
        to say what they have to say (see listenForLaterStarts).
    */
    explicit SingleInstanceLock (const juce::String& name, int pendingStartTimeoutMs = defaultPendingStartTimeoutMs);

    /** Stops listening, drops the starts still being read and removes the socket, then releases the
        lock if it was taken.
    */
    ~SingleInstanceLock() override;

    /** True when another copy holds the lock. A lock that cannot be made at all (no folder, a file
        that cannot be opened) holds nothing back: the start goes ahead.
    */
    bool isHeldElsewhere() const noexcept   { return heldElsewhere; }

    /** The lock file for the name, by the rule above, from the given $XDG_RUNTIME_DIR (may be null)
        and application-data folder; no file when neither gives a folder.
    */
    static juce::File locate (const juce::String& name, const char* xdgRuntimeDir, const juce::File& applicationDataFolder);

    /** The side channel's socket for a lock file. */
    static juce::File socketFor (const juce::File& lockFile);

    /** While this object holds the lock: from now on, each later start that tells the holder (below)
        calls onLaterStart on the message thread with that start's command line, once its connection
        has brought the whole line and closed. Does nothing when the lock is not held here, when it
        already listens, or when the socket cannot be made (its path too long for a socket, or
        something other than the user's socket in its place).

        Connections are read as their bytes arrive, on the message thread but never waiting there.
        One that has not brought its whole line and closed within the lock's pending-start time is
        dropped unheard, and so is the oldest of maxPendingStarts open ones when one more arrives.
    */
    void listenForLaterStarts (std::function<void (const juce::String& commandLine)> onLaterStart);

    /** True while listenForLaterStarts listens. */
    bool isListening() const noexcept   { return listener >= 0; }

    /** While another copy holds the lock: hands it this start's command line. Waits up to timeoutMs
        for a holder that has only just started to begin listening. False when the lock is not held
        elsewhere or no listener of the user's own was reached.
    */
    bool tellHolder (const juce::String& commandLine, int timeoutMs = 1000) const;

    /** The most bytes of a command line the side channel carries; a longer one reaches nobody. */
    static constexpr int maxCommandLineBytes = 8192;

    /** The most connections the holder reads at a time. */
    static constexpr int maxPendingStarts = 16;

private:
    struct PendingStart;

    void acceptLaterStarts();
    void readPendingStart (juce::int64 id);
    void dropPendingStart (juce::int64 id);
    void timerCallback() override;

    const juce::File lockFile;
    const juce::uint32 pendingStartTimeoutMs;
    int descriptor = -1;
    int listener = -1;
    bool heldElsewhere = false;
    std::function<void (const juce::String&)> onStart;
    std::vector<std::unique_ptr<PendingStart>> pendingStarts;
    juce::int64 nextPendingId = 0;

    JUCE_DECLARE_NON_COPYABLE (SingleInstanceLock)
};
