/*
 * Edits one gradient property as text or through a call-out panel. refresh reads the text in force
 * into the gradient member, a new panel starts from that member, and each edit comes back through
 * gradientEdited as text that is written and then read again. What the row shows therefore follows
 * the stored text and not the panel.
 */
#include "vantor_StyleGradientPropertyComponent.h"

#include "../Builder/vantor_MagicGUIBuilder.h"

namespace vantor
{

StyleGradientPropertyComponent::StyleGradientPropertyComponent (MagicGUIBuilder& builderToUse, const juce::Identifier& propertyToEdit,
                                                                const juce::ValueTree& nodeToEdit)
    : StylePropertyComponent (builderToUse, propertyToEdit, nodeToEdit)
{
    label = setTextEditor();

    mouseEvents.mouseDownCallback = [this] (const juce::MouseEvent&) { showGradientPanel(); };
    mouseEvents.attachTo (label);

}

StyleGradientPropertyComponent::~StyleGradientPropertyComponent() = default;

void StyleGradientPropertyComponent::refresh()
{
    const auto text = lookupValue().toString();
    label->setText (text, juce::dontSendNotification);
    gradient.setup (text, builder.getStylesheet());
    repaint();
}

std::unique_ptr<StyleGradientPropertyComponent::GradientPanel> StyleGradientPropertyComponent::createGradientPanel()
{
    // Starts from the member and not from the label's text, so refresh has to run first; until
    // then the gradient is a default one.
    auto panel = std::make_unique<GradientPanel> (gradient);
    panel->onGradientChange = [row = juce::Component::SafePointer<StyleGradientPropertyComponent> (this)] (const GradientBackground& edited)
    {
        if (row != nullptr)
            row->gradientEdited (edited);
    };

    // Everything picked while this panel is open undoes as one step.
    beginEditStep();

    gradientPanel = panel.get();
    return panel;
}

void StyleGradientPropertyComponent::showGradientPanel()
{
    callOuts.showCallOut (createGradientPanel(), getScreenBounds());
}

void StyleGradientPropertyComponent::gradientEdited (const GradientBackground& edited)
{
    // If the base row refuses the value, the refresh below returns the row to the text in force,
    // while the panel keeps its own edited gradient.
    writeValue (edited.toString(), UndoStep::sameStep);
    refresh();
}

} // namespace vantor
