/*
 * Offers a drop-down list for a style property and keeps it in step with the value in force. A
 * choice is written as text to the node, then refresh() looks the value up again and copies it to
 * the list and to proxy. A changed proxy calls valueChanged() later, from the message loop, which
 * for "lookAndFeel" refreshes the whole panel.
 */
#include "vantor_StyleChoicePropertyComponent.h"

#include "../Core/vantor_Identifiers.h"

namespace vantor
{

StyleChoicePropertyComponent::StyleChoicePropertyComponent (MagicGUIBuilder& builderToUse, const juce::Identifier& propertyToEdit,
                                                            const juce::ValueTree& nodeToEdit, const juce::StringArray& choicesToShow)
    : StylePropertyComponent (builderToUse, propertyToEdit, nodeToEdit),
      choices (choicesToShow)
{
    buildComboBox();
}

StyleChoicePropertyComponent::StyleChoicePropertyComponent (MagicGUIBuilder& builderToUse, const juce::Identifier& propertyToEdit,
                                                            const juce::ValueTree& nodeToEdit, MenuCreator creator)
    : StylePropertyComponent (builderToUse, propertyToEdit, nodeToEdit),
      menuCreator (std::move (creator))
{
    buildComboBox();
}

StyleChoicePropertyComponent::~StyleChoicePropertyComponent()
{
    proxy.removeListener (this);
}

void StyleChoicePropertyComponent::buildComboBox()
{
    auto newComboBox = std::make_unique<juce::ComboBox>();
    comboBox = newComboBox.get();
    comboBox->setEditableText (false);

    if (! choices.isEmpty())
    {
        // Ids start at 1 because a ComboBox reserves 0 for no selection.
        for (int i = 0; i < choices.size(); ++i)
            if (choices[i].isNotEmpty())
                comboBox->addItem (choices[i], i + 1);
    }
    else if (menuCreator)
    {
        menuCreator (*comboBox);
    }

    comboBox->onChange = [this]
    {
        if (updating)
            return;

        writeValue (comboBox->getText());
        refresh();
    };

    setEditor (std::move (newComboBox));
    proxy.addListener (this);
}

void StyleChoicePropertyComponent::refresh()
{
    const auto text = lookupValue().toString();

    const juce::ScopedValueSetter<bool> quiet (updating, true);
    comboBox->setText (text, juce::dontSendNotification);
    // The listener call is asynchronous, so updating is false again when it arrives; equal text
    // sends none.
    proxy = text;
    repaint();
}

void StyleChoicePropertyComponent::valueChanged (juce::Value&)
{
    if (updating)
        return;

    const juce::ScopedValueSetter<bool> quiet (updating, true);
    const auto text = proxy.toString();

    if (comboBox->getText() != text)
        comboBox->setText (text, juce::dontSendNotification);

    if (property == IDs::lookAndFeel)
    {
        if (auto* panel = findParentComponentOfClass<juce::PropertyPanel>())
        {
            // This refreshes this row too, but its proxy already holds the same text, so no
            // further call follows and the refreshing ends.
            panel->refreshAll();
            return;
        }
    }

    repaint();
}

} // namespace vantor
