/*
 * Forwards the mouse events of one attached component to optional callbacks; attachTo moves the
 * listener registration from component to component, and the destructor calls it with null to end
 * it.
 */
#include "vantor_MouseLambdas.h"

namespace vantor
{

MouseLambdas::~MouseLambdas()
{
    attachTo (nullptr);
}

void MouseLambdas::attachTo (juce::Component* newComponent)
{
    // The pointer reads as null once the old component is deleted, so there is nothing to
    // unregister then.
    if (auto* old = component.getComponent())
        old->removeMouseListener (this);

    component = newComponent;

    if (newComponent != nullptr)
        newComponent->addMouseListener (this, false);
}

void MouseLambdas::mouseDown (const juce::MouseEvent& event)
{
    if (mouseDownCallback)
        mouseDownCallback (event);
}

void MouseLambdas::mouseUp (const juce::MouseEvent& event)
{
    if (mouseUpCallback)
        mouseUpCallback (event);
}

void MouseLambdas::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (doubleClickCallback)
        doubleClickCallback (event);
}

} // namespace vantor
