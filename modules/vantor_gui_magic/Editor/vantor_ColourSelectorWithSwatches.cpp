/*
 * Backs JUCE's swatch callbacks with a list read from the shared settings, and stores the whole
 * list again whenever one swatch is set.
 */
#include "vantor_ColourSelectorWithSwatches.h"

#include "vantor_ColourSwatches.h"

namespace vantor
{

// The settings member is declared before the swatches, so it exists when this initialiser reads
// from it.
ColourSelectorWithSwatches::ColourSelectorWithSwatches()
    : swatchColours (ColourSwatches::fromText (settings->getValue (ColourSwatches::settingsKey)))
{
}

ColourSelectorWithSwatches::~ColourSelectorWithSwatches() = default;

int ColourSelectorWithSwatches::getNumSwatches() const
{
    return ColourSwatches::count;
}

juce::Colour ColourSelectorWithSwatches::getSwatchColour (int index) const
{
    return juce::isPositiveAndBelow (index, static_cast<int> (swatchColours.size()))
               ? swatchColours[static_cast<size_t> (index)]
               : juce::Colours::transparentBlack;
}

void ColourSelectorWithSwatches::setSwatchColour (int index, const juce::Colour& newColour)
{
    if (! juce::isPositiveAndBelow (index, ColourSwatches::count))
        return;

    // Read again before the change: if another selector has stored swatch 3 meanwhile, setting
    // swatch 5 here keeps it.
    swatchColours = ColourSwatches::fromText (settings->getValue (ColourSwatches::settingsKey));
    swatchColours[static_cast<size_t> (index)] = newColour;
    settings->setValue (ColourSwatches::settingsKey, ColourSwatches::toText (swatchColours));
    repaint();
}

} // namespace vantor
