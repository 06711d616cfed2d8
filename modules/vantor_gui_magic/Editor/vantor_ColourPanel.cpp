/*
 * Stacks a close button above a colour selector and relays the selector's change messages to
 * onColourChange.
 */
#include "vantor_ColourPanel.h"

namespace vantor
{

namespace
{
    constexpr int closeButtonSize = 20;
}

ColourPanel::ColourPanel (juce::Colour colour)
{
    addAndMakeVisible (closeButton);
    addAndMakeVisible (selector);
    // Set silently and before the listener is added, so the starting colour is not reported as a
    // pick.
    selector.setCurrentColour (colour, juce::dontSendNotification);
    selector.addChangeListener (this);

    closeButton.onClick = [this]
    {
        // Looked up at the click, when the panel has its parent; outside a call-out box the click
        // does nothing.
        if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
            box->dismiss();
    };

    setSize (defaultWidth, defaultHeight);
}

ColourPanel::~ColourPanel()
{
    selector.removeChangeListener (this);
}

void ColourPanel::resized()
{
    const auto top = juce::jmin (getHeight(), closeButtonSize);
    closeButton.setBounds (getWidth() - closeButtonSize, 0, closeButtonSize, top);
    selector.setBounds (0, top, getWidth(), getHeight() - top);
}

void ColourPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (onColourChange != nullptr)
        onColourChange (selector.getCurrentColour());
}

} // namespace vantor
