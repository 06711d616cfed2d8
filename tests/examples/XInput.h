#pragma once

#include <juce_graphics/juce_graphics.h>

#include <X11/Xlib.h>

/** Real input through the X server (the XTest extension), as a user's: a plug-in's JUCE is hidden
    from its host, so its windows are reached only the way a user reaches them.
*/
class XInput
{
public:
    XInput();
    ~XInput();

    bool isOpen() const     { return connection != nullptr; }

    void moveTo (juce::Point<int> p);

    /** Moves there, lets the window see the pointer arrive, and clicks the left button. */
    void click (juce::Point<int> p);

    /** Presses the left button at one point, moves to the other in steps and releases it there. */
    void drag (juce::Point<int> from, juce::Point<int> to);

    /** Presses and releases the key, with Control held when asked. */
    void key (KeySym symbol, bool withControl = false);

    /** Types lower-case letters, one key each. */
    void type (const char* letters);

private:
    void send();

    Display* connection;

    JUCE_DECLARE_NON_COPYABLE (XInput)
};
