#include "vantor_StyleTextPropertyComponent.h"

namespace vantor
{

StyleTextPropertyComponent::StyleTextPropertyComponent (MagicGUIBuilder& builderToUse, const juce::Identifier& propertyToEdit,
                                                        const juce::ValueTree& nodeToEdit)
    : StylePropertyComponent (builderToUse, propertyToEdit, nodeToEdit)
{
    auto newLabel = std::make_unique<juce::Label>();
    label = newLabel.get();
    label->setEditable (true, false, false);
    label->onTextChange = [this]
    {
        writeValue (label->getText());
        refresh();
    };

    setEditor (std::move (newLabel));
}

void StyleTextPropertyComponent::refresh()
{
    label->setText (lookupValue().toString(), juce::dontSendNotification);
    repaint();
}

} // namespace vantor
