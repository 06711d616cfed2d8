#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** The modal windows (alerts, call-outs) that one part of the editor opens, owned by it: each is
    deleted once it is dismissed, and those still open are deleted with this object. So none of
    them outlives what opened it. Left to JUCE, a window that was still open when its opener went
    would be deleted only when JUCE shuts down, after JUCE's timer thread, and in a plug-in that
    crashes the host as it unloads the plug-in. Message thread only.
*/
class OwnedModalWindows
{
public:
    OwnedModalWindows() = default;

    /** Deletes every window still open; their result callbacks are not called. */
    ~OwnedModalWindows();

    /** Makes the window modal and visible, in front; when it is dismissed, the callback (when
        given) has its result and the window is deleted. A window deleted with this object, or by
        closeAll, gives no result.
    */
    void show (std::unique_ptr<juce::Component> window, std::function<void (int result)> onResult = {});

    /** Shows an alert window of the look-and-feel with the options' title, message, icon and up
        to three buttons, near the associated component when there is one. The result is JUCE's
        for the buttons: with one button 0; with two 1 and 0; with three 1, 2 and 0 (closing with
        the escape key gives 0 too).
    */
    void showAlert (const juce::MessageBoxOptions& options, std::function<void (int result)> onResult = {});

    /** Shows the content in a call-out box pointing at the screen area; the box and its content are
        deleted when it is dismissed.
    */
    void showCallOut (std::unique_ptr<juce::Component> content, juce::Rectangle<int> areaToPointTo);

    /** Deletes every window still open, without results. */
    void closeAll();

    int getNumOpen() const noexcept                         { return entries.size(); }

    /** The window at that index (in the order shown), or null. */
    juce::Component* getWindow (int index) const noexcept;

private:
    /** A window and what it shows without owning it (a call-out's content), deleted after it. */
    struct Entry
    {
        int id = 0;
        std::unique_ptr<juce::Component> content;
        std::unique_ptr<juce::Component> window;
    };

    void add (std::unique_ptr<Entry> entry, std::function<void (int)> onResult);

    Entry* findEntry (int id) const noexcept;

    juce::OwnedArray<Entry> entries;
    int lastId = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OwnedModalWindows)
    JUCE_DECLARE_NON_COPYABLE (OwnedModalWindows)
};

} // namespace vantor
