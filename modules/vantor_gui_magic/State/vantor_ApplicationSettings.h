#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

namespace vantor
{

/** Enters a named inter-process lock for up to a timeout and, only when it got the lock, runs a
    callback; leaves the lock on destruction. Nested locks of one name in one process share one
    lock: the outermost one leaves it.
*/
class ScopedInterProcessLock
{
public:
    ScopedInterProcessLock (const juce::String& name, int timeoutMs, const std::function<void()>& callback);
    ~ScopedInterProcessLock();

private:
    juce::String name;
    bool entered = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedInterProcessLock)
};

/** The layout engine's own settings: one "Settings" tree, mirrored in an XML file shared by every
    process that uses the engine once an owner gives it a file. Every change is saved; a reload reads
    the file back when another process changed it. One object per process, shared by every state.
*/
class ApplicationSettings : public juce::ChangeBroadcaster,
                            private juce::Timer,
                            private juce::ValueTree::Listener
{
public:
    ApplicationSettings();
    ~ApplicationSettings() override;

    /** The settings tree. */
    juce::ValueTree& getSettings() noexcept       { return settings; }

    /** Sets the mirrored file (an empty file keeps the settings in memory only). */
    void setSettingsFile (const juce::File& file);

    /** Starts reloading the file at the given interval. */
    void startReloading (int intervalMs)          { startTimer (intervalMs); }

    /** Reads the file back when its content changed since it was last read or written, and then
        sends a change message. Malformed content changes nothing. What it reads is not written back
        (only when another listener changed the tree during the reload is the result saved, once).
    */
    void reload();

    /** Writes the tree to the file as XML followed by one zero byte, through a new file renamed over
        the old one. True when the file now holds the tree; false when there is no file, the lock
        could not be had or the write failed, which leaves the old file as it was (and is written to
        the debugger output).
    */
    bool save();

    /** The name of the inter-process lock that guards the file: the file's name followed by ".lock". */
    juce::String getLockName() const;

private:
    void timerCallback() override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override;

    juce::ValueTree settings { "Settings" };
    juce::File settingsFile;
    juce::String lastHash;
    bool reloading = false;     ///< a reload is copying the file's tree into the settings

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ApplicationSettings)
};

} // namespace vantor
