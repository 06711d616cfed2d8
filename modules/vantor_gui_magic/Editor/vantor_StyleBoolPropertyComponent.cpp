/*
 * A click flips the switch and writes its state to the node, then refresh() reads the value back
 * through lookupValue(), so the switch shows what is in force.
 */
#include "vantor_StyleBoolPropertyComponent.h"

namespace vantor
{

StyleBoolPropertyComponent::StyleBoolPropertyComponent (MagicGUIBuilder& builderToUse, const juce::Identifier& propertyToEdit,
                                                        const juce::ValueTree& nodeToEdit)
    : StylePropertyComponent (builderToUse, propertyToEdit, nodeToEdit)
{
    auto newButton = std::make_unique<juce::ToggleButton>();
    button = newButton.get();
    button->setClickingTogglesState (true);
    button->onClick = [this]
    {
        writeValue (button->getToggleState());
        refresh();
    };

    setEditor (std::move (newButton));
}

void StyleBoolPropertyComponent::refresh()
{
    // No notification, since onClick would write the looked-up value into the node.
    button->setToggleState (static_cast<bool> (lookupValue()), juce::dontSendNotification);
    repaint();
}

} // namespace vantor
