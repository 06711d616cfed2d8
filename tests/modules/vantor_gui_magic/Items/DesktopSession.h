#pragma once

#include "../EngineFixture.h"
#include "../PeerMouse.h"

/** A built layout inside a window on the desktop, and a mouse that JUCE delivers through the
    window's peer, so components get their events the way a user's pointer gives them. Needs a
    display (tools/run-tests.sh starts Xvfb); isOpen() is false without one.
*/
class DesktopSession : public EngineHarness
{
public:
    /** The window; as in a plugin editor it is a drag-and-drop container. */
    class Window : public juce::Component,
                   public juce::DragAndDropContainer
    {
    };

    /** True when there is a display to open windows on. */
    static bool hasDisplay()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }

    /** Builds the layout with the engine's own element types and, with a display, shows it in the window. */
    void show (const char* layout, int width, int height)
    {
        builder->registerJUCELookAndFeels();
        builder->registerJUCEFactories();
        build (layout, width, height);

        if (! hasDisplay())
            return;

        window.setBounds (40, 40, width, height);
        window.addAndMakeVisible (parent);
        window.addToDesktop (0);
        window.setVisible (true);
        mouse.setPeer (window.getPeer());
    }

    DesktopSession() = default;

    ~DesktopSession()
    {
        if (mouse.getPeer() != nullptr)
            window.removeFromDesktop();
    }

    bool isOpen() const noexcept    { return mouse.getPeer() != nullptr; }

    /** The point of a component in window coordinates. */
    juce::Point<float> pointIn (const juce::Component& component, juce::Point<float> local) const
    {
        return window.getLocalPoint (&component, local);
    }

    void press (juce::Point<float> at, int button = juce::ModifierKeys::leftButtonModifier)   { mouse.press (at, button); }
    void moveTo (juce::Point<float> at, int button = juce::ModifierKeys::leftButtonModifier)  { mouse.moveTo (at, button); }
    void release (juce::Point<float> at)                                                     { mouse.release (at); }
    void hover (juce::Point<float> at)                                                       { mouse.send (at, 0); }

    /** Runs the message loop until the condition holds or the limit (in milliseconds) has passed. */
    bool waitFor (const std::function<bool()>& condition, int limitMs = 2000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) limitMs;

        while (! condition() && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        return condition();
    }

    Window window;

private:
    PeerMouse mouse;
};
