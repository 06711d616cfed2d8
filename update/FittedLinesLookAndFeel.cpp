/*
 * Draws a label's text with one row per line, choosing a single font height for all of them.
 * Drawing splits the text, lets fitFont settle the height from the text area and the widest line,
 * then uses that height as the row height when the rows are placed. Fitting and drawing have to
 * use the same minimum horizontal scale, or a line judged to fit could be cut short when drawn.
 */
#include "FittedLinesLookAndFeel.h"

namespace
{
    // Turns a label's setting into the scale used for fitting: 0 or less selects JUCE's default,
    // and values above 1 count as 1, so text is never planned as stretched.
    float effectiveScale (float minimumHorizontalScale)
    {
        return minimumHorizontalScale > 0.0f ? juce::jmin (1.0f, minimumHorizontalScale)
                                             : juce::Font::getDefaultMinimumHorizontalScaleFactor();
    }

    // JUCE squeezes a line only while its width times the scale stays strictly below the space.
    constexpr float widthMargin = 0.99f;
}

juce::StringArray FittedLinesLookAndFeel::splitLines (const juce::String& text)
{
    auto lines = juce::StringArray::fromLines (text);

    // Blank lines between others stay and take up a row; only those at the end go, including ones
    // that hold just spaces.
    while (! lines.isEmpty() && lines[lines.size() - 1].trim().isEmpty())
        lines.remove (lines.size() - 1);

    return lines;
}

juce::Font FittedLinesLookAndFeel::fitFont (const juce::Font& font, const juce::StringArray& lines,
                                            juce::Rectangle<float> area, float minimumHorizontalScale)
{
    if (lines.isEmpty() || area.isEmpty())
        return font;

    // The rows must fit the height first: a 20 high font with 3 lines in an area 45 high starts at
    // 15.
    auto height = juce::jmin (font.getHeight(), area.getHeight() / (float) lines.size());
    // The widest unsqueezed line that still fits: an area 100 wide at scale 0.7 allows about 141.
    const auto widestAllowed = area.getWidth() * widthMargin / effectiveScale (minimumHorizontalScale);

    for (const auto& line : lines)
    {
        // A string's width grows in proportion to the font's height.
        const auto width = font.withHeight (height).getStringWidthFloat (line.trim());

        if (width > widestAllowed)
            height *= widestAllowed / width;
    }

    return font.withHeight (height);
}

juce::Array<juce::Rectangle<float>> FittedLinesLookAndFeel::layOutRows (int numLines, float rowHeight,
                                                                       juce::Rectangle<float> area,
                                                                       juce::Justification justification)
{
    const auto blockHeight = rowHeight * (float) numLines;
    // Centred unless a flag below says otherwise: two rows of 15 in an area 50 high begin 10 below
    // its top.
    auto top = area.getY() + (area.getHeight() - blockHeight) * 0.5f;

    if (justification.testFlags (juce::Justification::top))
        top = area.getY();
    else if (justification.testFlags (juce::Justification::bottom))
        top = area.getBottom() - blockHeight;

    juce::Array<juce::Rectangle<float>> rows;

    for (int i = 0; i < numLines; ++i)
        rows.add ({ area.getX(), top + rowHeight * (float) i, area.getWidth(), rowHeight });

    return rows;
}

void FittedLinesLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;

    if (! label.isBeingEdited())
    {
        const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds()).toFloat();
        const auto lines = splitLines (label.getText());
        const auto scale = label.getMinimumHorizontalScale();
        const auto font = fitFont (getLabelFont (label), lines, area, scale);
        const auto rows = layOutRows (lines.size(), font.getHeight(), area, label.getJustificationType());
        const auto rowJustification = label.getJustificationType().getOnlyHorizontalFlags() | juce::Justification::verticallyCentred;

        juce::GlyphArrangement glyphs;

        // The limit of one line per call is what stops JUCE from wrapping a long line onto a
        // further row.
        for (int i = 0; i < lines.size(); ++i)
            glyphs.addFittedText (font, lines[i], rows[i].getX(), rows[i].getY(), rows[i].getWidth(), rows[i].getHeight(),
                                  rowJustification, 1, scale);

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        glyphs.draw (g);
        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}
