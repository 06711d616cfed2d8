#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A label look that keeps every line of a label's text (split at its line breaks) on one row of its
    own. A line wider than the label is squeezed horizontally, down to the label's minimum horizontal
    scale, rather than wrapped onto a further row; the font is made smaller only when the rows would
    be taller than the label's text area or a line would not fit even when squeezed that far. Colours,
    border and justification are the label's own.
*/
class FittedLinesLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Draws the label's background, its lines as described above (unless it is being edited) and
        its outline.
    */
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    /** The lines of a text: split at line breaks ("\r\n", "\n" or "\r"), trailing empty lines dropped. */
    static juce::StringArray splitLines (const juce::String& text);

    /** The font with which each of lines fits a row of its own in area when squeezed horizontally by
        no less than minimumHorizontalScale (0 meaning JUCE's default): font itself, or the same font
        at a smaller height.
    */
    static juce::Font fitFont (const juce::Font& font, const juce::StringArray& lines,
                               juce::Rectangle<float> area, float minimumHorizontalScale);

    /** The rows of numLines lines of rowHeight, stacked without gaps and placed in area by the vertical
        part of justification (top, bottom, or centred otherwise).
    */
    static juce::Array<juce::Rectangle<float>> layOutRows (int numLines, float rowHeight, juce::Rectangle<float> area,
                                                          juce::Justification justification);
};
