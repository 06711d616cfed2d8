/*
 * Fills a combo box from a GUI-state parameter and from style texts, and ties it to the parameter
 * with an attachment. update() works in a fixed order: drop the old attachment, replace the items,
 * attach again, show the text, then append the extra items. nextItemId carries the next free id
 * from the parameter's items to the extra ones, and from one update to the next.
 */
#include "vantor_ComboBoxItem.h"

#include "../Core/vantor_Identifiers.h"
#include "../Layout/vantor_LayoutContext.h"
#include "../Layout/vantor_Stylesheet.h"
#include "../State/vantor_MagicGUIState.h"

namespace vantor
{

ComboBoxItem::ComboBoxItem (LayoutContext& builder, const juce::ValueTree& node)
    : GuiItem (builder, node)
{
    // The menu colours are set on the combo box itself; the engine's look-and-feels draw its popup with them.
    setColourTranslation ({ { "combo-background",                juce::ComboBox::backgroundColourId },
                            { "combo-text",                      juce::ComboBox::textColourId },
                            { "combo-outline",                   juce::ComboBox::outlineColourId },
                            { "combo-button",                    juce::ComboBox::buttonColourId },
                            { "combo-arrow",                     juce::ComboBox::arrowColourId },
                            { "combo-focused-outline",           juce::ComboBox::focusedOutlineColourId },
                            { "combo-menu-background",           juce::PopupMenu::backgroundColourId },
                            { "combo-menu-background-highlight", juce::PopupMenu::highlightedBackgroundColourId },
                            { "combo-menu-text",                 juce::PopupMenu::textColourId },
                            { "combo-menu-text-highlight",       juce::PopupMenu::highlightedTextColourId } });
    addAndMakeVisible (comboBox);
}

std::unique_ptr<GuiItem> ComboBoxItem::factory (LayoutContext& builder, const juce::ValueTree& node)
{
    return std::make_unique<ComboBoxItem> (builder, node);
}

void ComboBoxItem::update()
{
    // The old attachment listens to the box, so it goes before the items are replaced. If no
    // parameter is found below, the box stays unattached.
    attachment.reset();

    auto& state = getMagicState();
    // The parameter is read from the node itself, while the two texts further down go through
    // getProperty().
    const auto parameterId = configNode.getProperty (IDs::parameter).toString();

    if (parameterId.isNotEmpty())
    {
        if (auto* parameter = state.getParameter (parameterId))
        {
            const auto valueTexts = parameter->getAllValueStrings();
            comboBox.clear (juce::sendNotificationAsync);
            // Ids start at 1 because JUCE keeps 0 for "nothing selected". The items must be in
            // place before the attachment is made, as it selects the one for the parameter's
            // current value.
            comboBox.addItemList (valueTexts, 1);
            attachment = state.createAttachment (parameterId, comboBox);

            // The parameter's texts take the ids from 1: the "item-text" pieces continue after them.
            nextItemId = valueTexts.size() + 1;
        }
    }

    // An empty text would clear the choice of a parameter's box until the parameter next moves.
    const auto text = getProperty (IDs::comboText).toString();

    // setText selects the item with this text if the box holds one; otherwise it shows the text
    // with no item selected.
    if (text.isNotEmpty() || attachment == nullptr)
        comboBox.setText (text, juce::sendNotificationAsync);

    const auto itemText = getProperty (IDs::itemText).toString();

    if (itemText.isNotEmpty())
    {
        for (const auto& piece : juce::StringArray::fromTokens (itemText, "|", ""))
        {
            if (piece.isNotEmpty())
                comboBox.addItem (piece, nextItemId);

            // The id moves on for an empty piece too: with three parameter texts, "A||B" gives A
            // the id 4 and B the id 6. Without a parameter the count goes on from the last update,
            // so items still in the box keep ids of their own.
            ++nextItemId;
        }
    }
}

std::vector<SettableProperty> ComboBoxItem::getSettableProperties() const
{
    return {
        { configNode, IDs::parameter, SettableProperty::Choice, {}, magicBuilder.createParameterMenuLambda() },
        { configNode, IDs::comboText, SettableProperty::Text, {}, {} },
        { configNode, IDs::itemText, SettableProperty::Text, {}, {} },
    };
}

} // namespace vantor
