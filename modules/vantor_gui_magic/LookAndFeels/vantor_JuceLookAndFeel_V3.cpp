/*
 * Forwards item drawing and colour lookup to the shared popup-menu functions, passing itself as
 * the source of fonts, tick shape and fallback colours, so changes to the classic style belong in
 * those functions.
 */
#include "vantor_JuceLookAndFeel_V3.h"

#include "vantor_PopupMenuItemDrawing.h"

namespace vantor
{

void JuceLookAndFeel_V3::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area, bool isHighlighted,
                                                       const juce::PopupMenu::Item& item, const juce::PopupMenu::Options& options)
{
    PopupMenuItemDrawing::drawClassic (*this, g, area, isHighlighted, item, options);
}

juce::Colour JuceLookAndFeel_V3::findColourOfTarget (int colourId, const juce::Component* target) const
{
    return PopupMenuItemDrawing::findColourOfTarget (*this, colourId, target);
}

} // namespace vantor
