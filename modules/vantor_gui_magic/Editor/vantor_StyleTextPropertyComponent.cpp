/*
 * Shows the value in force as plain text in the base row's label, whose edits the base class
 * writes. refresh sends no notification, since that would write an inherited value into the node.
 */
#include "vantor_StyleTextPropertyComponent.h"

namespace vantor
{

StyleTextPropertyComponent::StyleTextPropertyComponent (MagicGUIBuilder& builderToUse, const juce::Identifier& propertyToEdit,
                                                        const juce::ValueTree& nodeToEdit)
    : StylePropertyComponent (builderToUse, propertyToEdit, nodeToEdit)
{
    label = setTextEditor();

}

void StyleTextPropertyComponent::refresh()
{
    label->setText (lookupValue().toString(), juce::dontSendNotification);
    repaint();
}

} // namespace vantor
