/*
 * Passes row height and scroll-bar colour from the layout to a list box. Its content is refreshed
 * on two paths: by update() when the layout is applied, and by changeListenerCallback() when a
 * broadcaster it listens to reports a change.
 */
#include "vantor_ListBoxItem.h"

#include "../Core/vantor_Identifiers.h"
#include "../Layout/vantor_LayoutContext.h"
#include "../Layout/vantor_Stylesheet.h"
#include "../State/vantor_MagicGUIState.h"
#include "../Core/vantor_TextHelpers.h"

namespace vantor
{

namespace
{
    // Rows from one pixel up to a tall screen; a list of rows any higher has nothing to show.
    constexpr double maxRowHeight = 4096.0;
}

std::unique_ptr<GuiItem> ListBoxItem::factory (LayoutContext& builder, const juce::ValueTree& node)
{
    return std::make_unique<ListBoxItem> (builder, node);
}

ListBoxItem::ListBoxItem (LayoutContext& builder, const juce::ValueTree& node)
    : GuiItem (builder, node)
{
    setColourTranslation ({ { "background-color", juce::ListBox::backgroundColourId } });
    addAndMakeVisible (listBox);
}

void ListBoxItem::update()
{
    // The limits are applied before the cast because converting a double outside the range of int
    // is undefined.
    listBox.setRowHeight ((int) limitedNumber (getProperty (IDs::rowHeight), 1.0, maxRowHeight, 1.0));
    listBox.updateContent();

    // The digits are read as ARGB, alpha first: "ff00ff00" is opaque green, and an unset property
    // reads as 0, which is fully transparent.
    const auto thumb = configNode.getProperty (IDs::thumbColor).toString();
    listBox.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId,
                                              juce::Colour ((juce::uint32) thumb.getHexValue32()));
}

std::vector<SettableProperty> ListBoxItem::getSettableProperties() const
{
    return {
        { configNode, IDs::rowHeight,  SettableProperty::Number, {}, {} },
        { configNode, IDs::thumbColor, SettableProperty::Colour, {}, {} }
    };
}

void ListBoxItem::changeListenerCallback (juce::ChangeBroadcaster*)
{
    listBox.updateContent();
}

} // namespace vantor
