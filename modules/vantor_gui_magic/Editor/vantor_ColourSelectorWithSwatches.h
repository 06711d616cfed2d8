#pragma once

#include "vantor_EditorSettings.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <vector>

namespace vantor
{

/** JUCE's colour selector (alpha, preview on top, sliders, colour space) with 32 swatches that the
    editor's settings keep across panels and sessions. The swatches are read from the settings when the
    selector is made; setting a swatch writes it through at once (into the one settings object of the
    process, which saves the file shortly after), so the next selector shows it and two selectors
    never undo each other's swatches. Message thread only.
*/
class ColourSelectorWithSwatches : public juce::ColourSelector
{
public:
    /** Reads the swatches from the editor's settings. */
    ColourSelectorWithSwatches();
    ~ColourSelectorWithSwatches() override;

    int getNumSwatches() const override;
    juce::Colour getSwatchColour (int index) const override;

    /** Sets a swatch (an index outside 0 .. 31 does nothing) and stores all of them, keeping the
        others as the settings hold them now.
    */
    void setSwatchColour (int index, const juce::Colour& newColour) override;

private:
    SharedEditorSettings settings;
    std::vector<juce::Colour> swatchColours;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourSelectorWithSwatches)
};

} // namespace vantor
