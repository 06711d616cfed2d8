#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor::PopupMenuItemDrawing
{
    /** The colour for the id from the menu's target component when there is one (its own colour, else
        its look-and-feel's, parents' own colours not consulted), else the look-and-feel's own.
    */
    juce::Colour findColourOfTarget (const juce::LookAndFeel& lookAndFeel, int colourId, const juce::Component* target);

    /** Draws one popup-menu item the flat way (version 4): colours from the target component, a
        stroked sub-menu arrow for every item with a sub-menu, disabled items half transparent.
    */
    void drawFlat (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, juce::Rectangle<int> area, bool isHighlighted,
                   const juce::PopupMenu::Item& item, const juce::PopupMenu::Options& options);

    /** Draws one popup-menu item the classic way (versions 2 and 3): colours from the target component,
        a filled sub-menu arrow only for non-empty sub-menus or id 0, disabled items at opacity 0.3.
    */
    void drawClassic (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, juce::Rectangle<int> area, bool isHighlighted,
                      const juce::PopupMenu::Item& item, const juce::PopupMenu::Options& options);
}
