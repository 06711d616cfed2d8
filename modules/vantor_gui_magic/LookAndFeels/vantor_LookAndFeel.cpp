/*
 * Draws combo boxes, rotary sliders and tab buttons from the colours found on each component. The
 * dial is built from the outside in: each part that is drawn shrinks the space left for the next,
 * so labels, dots, track, knob and pointer depend on the sizes worked out before them. The tab
 * button first paints its gradient and edges, then picks a text colour and lays the caption out as
 * if horizontal before turning it along the bar. Nothing is stored between calls.
 */
#include "vantor_LookAndFeel.h"

#include <cmath>

namespace vantor
{

namespace
{

/** The point at the angle (clockwise from straight up) and distance from the centre. */
juce::Point<float> pointOnDial (float centreX, float centreY, float angle, float distance)
{
    // Screen y grows downwards, so the cosine is subtracted: angle 0 lands straight above the
    // centre and a quarter turn lands to its right.
    return { centreX + std::sin (angle) * distance, centreY - std::cos (angle) * distance };
}

/** Strokes an arc around the centre from one angle to another. */
void strokeArc (juce::Graphics& g, float centreX, float centreY, float radius, float fromAngle, float toAngle,
                juce::Colour colour, float thickness)
{
    juce::Path arc;
    arc.addCentredArc (centreX, centreY, radius, radius, 0.0f, fromAngle, toAngle, true);
    g.setColour (colour);
    // Butt ends stop the stroke exactly at the two angles, with no overhang past the start or the
    // value.
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

/** Draws the nine value labels around a dial of the given area. */
void drawScaleLabels (juce::Graphics& g, juce::Slider& slider, float left, float top, float w, float h)
{
    const auto text = [&slider] (double proportion)
    {
        // Asks the slider for both steps, so a skewed range and the slider's own text formatting
        // show up in the labels.
        return slider.getTextFromValue (slider.proportionOfLengthToValue (proportion));
    };

    // Label tops, spread so that the last 6-pixel label ends at the bottom edge: top 10 and height
    // 206 give 10, 76, 142 and 210.
    const int rows[] = { (int) top, (int) (top + (h - 6.0f) * 0.33f), (int) (top + (h - 6.0f) * 0.66f), (int) (top + h - 6.0f) };
    // The columns are listed from top to bottom, so the left one falls to 0 and the right one
    // rises to 1. Read clockwise from the bottom left, the values climb in eighths, with 0.5 alone
    // at the top.
    const double leftColumn[] = { 0.375, 0.25, 0.125, 0.0 };
    const double rightColumn[] = { 0.625, 0.75, 0.875, 1.0 };

    for (int row = 0; row < 4; ++row)
    {
        g.drawFittedText (text (leftColumn[row]), (int) left, rows[row], 40, 6, juce::Justification::left, 1);
        g.drawFittedText (text (rightColumn[row]), (int) (left + w - 40.0f), rows[row], 40, 6, juce::Justification::right, 1);
    }

    g.drawFittedText (text (0.5), (int) (left + w / 2.0f - 20.0f), rows[0], 40, 6, juce::Justification::centred, 1);
}

} // namespace

//==============================================================================
void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto cornerSize = box.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr ? 0.0f : 3.0f;

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, cornerSize);

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    // Half a pixel in, the one-pixel line fills whole pixels: a width of 100 puts its centre at
    // 0.5 and 99.5, covering 0 to 100. The limits keep a tiny box from getting a negative size.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0), cornerSize, 1.0f);
}

void LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (1, 1, box.getWidth() - 2, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto outline = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);
    const auto text = slider.findColour (juce::Slider::textBoxTextColourId);
    const auto highlight = outline.brighter (0.4f);

    auto w = (float) juce::jmax (width - 20, 0);
    auto h = (float) juce::jmax (height - 20, 0);
    auto left = (float) (x + 10);
    auto top = (float) (y + 10);
    g.setColour (text);

    // Labels need a half size above 90. A 220 by 220 slider at 0, 0 leaves 200 by 200 after the
    // margins and gets them. They are placed in the full area, so they must be drawn before it
    // shrinks by 40 on each side and 10 at the top, leaving 120 by 190 and a radius of 60.
    if (juce::jmin (w / 2.0f, h / 2.0f) > 90.0f)
    {
        drawScaleLabels (g, slider, left, top, w, h);

        const auto labelRow = juce::jmin (h, 10.0f);
        w = juce::jmax (w - 80.0f, 0.0f);
        h = juce::jmax (h - labelRow, 0.0f);
        top += labelRow;
        left += 40.0f;
    }

    const auto cx = left + w / 2.0f;
    const auto cy = top + h / 2.0f;
    auto radius = juce::jmin (w / 2.0f, h / 2.0f);

    // Nine dots mark the same eighths as the labels. With radius 60 their centres sit 58 from the
    // middle; the radius then drops to 50 so the track stays inside them.
    if (radius > 50.0f)
    {
        for (int i = 0; i <= 8; ++i)
        {
            const auto angle = rotaryStartAngle + (float) i * 0.125f * (rotaryEndAngle - rotaryStartAngle);
            const auto dot = pointOnDial (cx, cy, angle, radius - 2.0f);
            g.fillEllipse (dot.x - 3.0f, dot.y - 3.0f, 6.0f, 6.0f);
        }

        radius -= 10.0f;
    }

    // From here all sizes follow the remaining radius: 50 gives a line of 4 and an arc radius of
    // 46. Below a radius of 8 the line thins to half the radius.
    const auto lineWidth = juce::jmin (radius / 2.0f, 4.0f);
    const auto arcRadius = radius - lineWidth;
    const auto valueAngle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    strokeArc (g, cx, cy, arcRadius, rotaryStartAngle, rotaryEndAngle, outline, lineWidth);

    // Radius 50 gives a knob of 50 - 12 = 38; the floor of 10 keeps a knob visible on very small
    // dials.
    const auto knobRadius = juce::jmax (radius - 3.0f * lineWidth, 10.0f);
    const auto enabled = slider.isEnabled();

    {
        const juce::Graphics::ScopedSaveState saved (g);

        // The radial gradient is centred above and to the right of the middle and fades to the
        // outline colour at the lower right, which shades the knob. A disabled one is flat.
        if (enabled)
            g.setGradientFill (juce::ColourGradient (highlight, cx + 2.0f * lineWidth, cy - 4.0f * lineWidth,
                                                     outline, cx + knobRadius, cy + knobRadius, true));
        else
            g.setColour (outline);

        g.fillEllipse (cx - knobRadius, cy - knobRadius, 2.0f * knobRadius, 2.0f * knobRadius);
    }

    const auto ringRadius = juce::jmax (knobRadius - 4.0f, 10.0f);
    g.setColour (highlight);
    g.drawEllipse (cx - ringRadius, cy - ringRadius, 2.0f * ringRadius, 2.0f * ringRadius, 2.0f);

    // The knob is never smaller than 10, so a value arc of radius 10 or less would fall on it and
    // is left out. This call also leaves the fill colour set for the pointer below; when it is
    // skipped, the pointer keeps the ring's highlight colour.
    if (enabled && arcRadius > 10.0f)
        strokeArc (g, cx, cy, arcRadius, rotaryStartAngle, valueAngle, fill, lineWidth);

    // The pointer is a short radial line at the value angle: a ring of 34 and a line of 4 make it
    // run from 30 in to 18.
    const auto pointerLength = ringRadius - lineWidth;
    juce::Path pointer;
    pointer.startNewSubPath (pointOnDial (cx, cy, valueAngle, pointerLength));
    pointer.lineTo (pointOnDial (cx, cy, valueAngle, pointerLength * 0.6f));
    g.strokePath (pointer, juce::PathStrokeType (lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void LookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    const auto activeArea = button.getActiveArea();
    auto& bar = button.getTabbedButtonBar();
    const auto orientation = bar.getOrientation();
    const auto background = button.getTabBackgroundColour();

    // The gradient runs from p1 on the bar's outer edge to p2 on the edge facing the content, so
    // the lighter end is outermost for each orientation.
    juce::Point<int> p1, p2;

    switch (orientation)
    {
        case juce::TabbedButtonBar::TabsAtBottom: p1 = activeArea.getBottomLeft(); p2 = activeArea.getTopLeft();    break;
        case juce::TabbedButtonBar::TabsAtLeft:   p1 = activeArea.getTopLeft();    p2 = activeArea.getTopRight();   break;
        case juce::TabbedButtonBar::TabsAtRight:  p1 = activeArea.getTopRight();   p2 = activeArea.getTopLeft();    break;
        case juce::TabbedButtonBar::TabsAtTop:
        default:                                  p1 = activeArea.getTopLeft();    p2 = activeArea.getBottomLeft(); break;
    }

    const auto isFront = button.getToggleState();
    g.setGradientFill (juce::ColourGradient (isFront ? background.brighter (0.1f) : background.darker (0.2f), p1.toFloat(),
                                             isFront ? background.darker (0.2f) : background.darker (0.5f), p2.toFloat(), false));
    g.fillRect (activeArea);

    g.setColour (button.findColour (juce::TabbedButtonBar::tabOutlineColourId));
    // Each strip is cut off the rectangle, so later ones don't overlap earlier ones. The edge
    // facing the content gets no line: a 100 by 30 tab at the top has a 100 by 1 strip above and 1
    // by 29 strips at the sides.
    auto strips = activeArea;

    if (orientation != juce::TabbedButtonBar::TabsAtBottom) g.fillRect (strips.removeFromTop (1));
    if (orientation != juce::TabbedButtonBar::TabsAtTop)    g.fillRect (strips.removeFromBottom (1));
    if (orientation != juce::TabbedButtonBar::TabsAtRight)  g.fillRect (strips.removeFromLeft (1));
    if (orientation != juce::TabbedButtonBar::TabsAtLeft)   g.fillRect (strips.removeFromRight (1));

    const auto alpha = button.isEnabled() ? ((isMouseOver || isMouseDown) ? 1.0f : 0.8f) : 0.3f;
    auto textColour = background.contrasting (1.0f).withMultipliedAlpha (alpha);

    if (auto* parentBar = button.findParentComponentOfClass<juce::TabbedButtonBar>())
    {
        const auto colourId = button.isFrontTab() ? juce::TabbedButtonBar::frontTextColourId
                                                  : juce::TabbedButtonBar::tabTextColourId;

        // A colour set on the bar wins over one set on this look-and-feel, and either replaces the
        // contrasting default together with its dimming, so the hover and disabled alpha show only
        // when neither is set.
        if (parentBar->isColourSpecified (colourId))
            textColour = parentBar->findColour (colourId);
        else if (isColourSpecified (colourId))
            textColour = findColour (colourId);
    }

    const auto area = button.getTextArea().toFloat();
    auto length = area.getWidth();
    auto depth = area.getHeight();

    // The caption is laid out unrotated, so on a vertical bar its line length is the area's
    // height. The swap must come before the layout is made.
    if (bar.isVertical())
        std::swap (length, depth);

    juce::TextLayout layout;
    createTabTextLayout (button, length, depth, textColour, layout);

    juce::AffineTransform transform;

    switch (orientation)
    {
        case juce::TabbedButtonBar::TabsAtLeft:
            // Rotation turns about the origin, so the text is then moved to the corner where it
            // starts: bottom left to read upwards here, top right to read downwards for the other
            // side.
            transform = transform.rotated (-juce::MathConstants<float>::halfPi).translated (area.getX(), area.getBottom());
            break;
        case juce::TabbedButtonBar::TabsAtRight:
            transform = transform.rotated (juce::MathConstants<float>::halfPi).translated (area.getRight(), area.getY());
            break;
        case juce::TabbedButtonBar::TabsAtTop:
        case juce::TabbedButtonBar::TabsAtBottom:
        default:
            transform = transform.translated (area.getX(), area.getY());
            break;
    }

    // The transform stays on the graphics context, so the caption is drawn last; anything drawn
    // after it would be turned and moved too.
    g.addTransform (transform);
    layout.draw (g, juce::Rectangle<float> (length, depth));
}

} // namespace vantor
