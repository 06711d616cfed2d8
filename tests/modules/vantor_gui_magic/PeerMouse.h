#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A mouse that JUCE delivers through a window's peer: JUCE's mouse input source finds the component
    under the pointer and calls its handlers, as it does for a user's pointer. Each event comes 10 ms
    after the one before. Points are in the window's coordinates.
*/
class PeerMouse
{
public:
    /** The peer of the window the events go to; null sends nothing. */
    void setPeer (juce::ComponentPeer* newPeer) noexcept   { peer = newPeer; }
    juce::ComponentPeer* getPeer() const noexcept           { return peer; }

    /** One event with the given buttons held (0 for none). */
    void send (juce::Point<float> at, int buttons)
    {
        if (peer == nullptr)
            return;

        time += 10;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at,
                                juce::ModifierKeys (buttons), juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time);
    }

    void press (juce::Point<float> at, int button = juce::ModifierKeys::leftButtonModifier)   { send (at, button); }
    void moveTo (juce::Point<float> at, int button = juce::ModifierKeys::leftButtonModifier)  { send (at, button); }
    void release (juce::Point<float> at)                                                     { send (at, 0); }

private:
    juce::ComponentPeer* peer = nullptr;
    juce::int64 time = juce::Time::currentTimeMillis();
};
