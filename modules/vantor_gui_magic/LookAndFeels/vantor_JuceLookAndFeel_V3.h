#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** JUCE's version-3 look-and-feel with its default colours, except that a popup-menu item takes its
    colours from the menu's target component when there is one (so a combo box's own popup-menu
    colours show in its list). Items are drawn the classic way; an item's own colour is ignored.
*/
class JuceLookAndFeel_V3 : public juce::LookAndFeel_V3
{
public:
    JuceLookAndFeel_V3() = default;

    /** Draws one popup-menu item with the colours of the options' target component, else this look-and-feel's. */
    void drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area, bool isHighlighted,
                                       const juce::PopupMenu::Item& item, const juce::PopupMenu::Options& options) override;

    /** The target's colour for the id (its own, else its look-and-feel's) when a target is given, else this look-and-feel's. */
    juce::Colour findColourOfTarget (int colourId, const juce::Component* target) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JuceLookAndFeel_V3)
};

} // namespace vantor
