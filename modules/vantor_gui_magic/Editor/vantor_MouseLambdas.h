#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** A mouse listener that hands a component's presses, releases and double-clicks to callbacks. It
    listens to one component at a time and may outlive it: a component deleted first is simply
    forgotten, and attaching to another one leaves the old one. Message thread only.
*/
class MouseLambdas : public juce::MouseListener
{
public:
    MouseLambdas() = default;

    /** Stops listening to the component, when it still exists. */
    ~MouseLambdas() override;

    /** Listens to this component (not to its children) from now on, and no longer to the one before;
        null listens to none.
    */
    void attachTo (juce::Component* newComponent);

    /** The component listened to, or null once it is gone. */
    juce::Component* getComponent() const noexcept      { return component.getComponent(); }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;

    std::function<void (const juce::MouseEvent&)> mouseDownCallback;
    std::function<void (const juce::MouseEvent&)> mouseUpCallback;
    std::function<void (const juce::MouseEvent&)> doubleClickCallback;

private:
    juce::Component::SafePointer<juce::Component> component;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MouseLambdas)
};

} // namespace vantor
