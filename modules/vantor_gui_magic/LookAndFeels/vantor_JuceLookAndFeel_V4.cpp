/*
 * Forwards item drawing to the shared flat style and colour lookup to the shared function, passing
 * itself along so that its fonts, tick shape and fallback colours are used there.
 */
#include "vantor_JuceLookAndFeel_V4.h"

#include "vantor_PopupMenuItemDrawing.h"

namespace vantor
{

void JuceLookAndFeel_V4::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area, bool isHighlighted,
                                                       const juce::PopupMenu::Item& item, const juce::PopupMenu::Options& options)
{
    PopupMenuItemDrawing::drawFlat (*this, g, area, isHighlighted, item, options);
}

juce::Colour JuceLookAndFeel_V4::findColourOfTarget (int colourId, const juce::Component* target) const
{
    return PopupMenuItemDrawing::findColourOfTarget (*this, colourId, target);
}

} // namespace vantor
