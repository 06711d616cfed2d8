#pragma once

#include <juce_core/juce_core.h>

/** A lock that one user's copies of the program share, so that only one of them runs at a time.

    It is an advisory lock on a file of the user's own: "<name>.lock" in $XDG_RUNTIME_DIR when that
    names an existing absolute folder, otherwise in the application-data folder. Another user's lock,
    or one left by a copy that has ended, never stands in the way. The lock is held from construction
    until destruction; it belongs to this object, so a second object of the same name in the same
    process does not get it either.
*/
class SingleInstanceLock
{
public:
    /** Tries to take the lock named after the application. */
    explicit SingleInstanceLock (const juce::String& name);

    /** Releases the lock if it was taken. */
    ~SingleInstanceLock();

    /** True when another copy holds the lock. A lock that cannot be made at all (no folder, a file
        that cannot be opened) holds nothing back: the start goes ahead.
    */
    bool isHeldElsewhere() const noexcept   { return heldElsewhere; }

    /** The lock file for the name, by the rule above, from the given $XDG_RUNTIME_DIR (may be null)
        and application-data folder; no file when neither gives a folder.
    */
    static juce::File locate (const juce::String& name, const char* xdgRuntimeDir, const juce::File& applicationDataFolder);

private:
    int descriptor = -1;
    bool heldElsewhere = false;

    JUCE_DECLARE_NON_COPYABLE (SingleInstanceLock)
};
