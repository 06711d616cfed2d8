#pragma once

#include <juce_core/juce_core.h>

/** The check the program makes before anything else: that the X display its window is to appear on
    can be opened. Without one JUCE has no screen to place a window on, so the program says why and
    ends instead.
*/
namespace DisplayCheck
{
    /** The line that explains why no window can open, for the value of $DISPLAY (null when it is
        unset) and whether that display opened; empty when it opened.
    */
    juce::String describeProblem (const char* displayName, bool opened);

    /** Opens the display named by $DISPLAY (JUCE's connection, which the windows use) and returns
        describeProblem's line for it. With DISPLAY unset or empty nothing is opened: Xlib's clients
        need the variable, and JUCE would otherwise guess ":0.0", someone else's screen perhaps.
    */
    juce::String check();
}
