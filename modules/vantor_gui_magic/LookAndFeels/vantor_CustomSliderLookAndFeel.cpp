/*
 * Paints linear and rotary sliders from stored images and the slider's own colours. The setters
 * only keep the images and trigger no repaint, so a new image shows at the next paint. A linear
 * paint runs back to front: fore image, background track, value track, then the normal thumb
 * image, which also decides the thumb radius. A rotary paint layers an outline arc, a value arc
 * and a dot, all derived from one radius and one angle. Later steps cover earlier ones, so the
 * drawing order matters.
 */
#include "vantor_CustomSliderLookAndFeel.h"

#include "vantor_SliderStyles.h"

#include <cmath>

namespace vantor
{

namespace
{

/** How the tracks are stroked: curved joints, rounded ends. */
juce::PathStrokeType trackStroke (float thickness)
{
    // Rounded ends reach half the thickness past each end point: a line from x 0 to 100 stroked 10
    // thick covers -5 to 105.
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

} // namespace

//==============================================================================
void CustomSliderLookAndFeel::setThumbImages (const juce::Image& normal, const juce::Image& over,
                                              const juce::Image& down, const juce::Image& disabled)
{
    thumbs.set (normal, over, down, disabled);
}

void CustomSliderLookAndFeel::setForeImage (const juce::Image& image)
{
    foreImage = image;
}

void CustomSliderLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                          float, float, float, juce::Slider::SliderStyle, juce::Slider&)
{
    if (foreImage.isValid())
        g.drawImage (foreImage, x, y, width, height, 0, 0, foreImage.getWidth(), foreImage.getHeight());
}

void CustomSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                                juce::Slider& slider)
{
    // Goes first, because both tracks and the thumb are painted over the stretched image. The call
    // is virtual, so a subclass can replace just this layer.
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);

    const auto left = (float) x, top = (float) y, w = (float) width, h = (float) height;
    const auto thickness = h / 3.0f;
    const auto horizontal = isHorizontalSliderStyle (slider.getSliderStyle());
    const auto trackColour = slider.findColour (juce::Slider::trackColourId);
    const auto backgroundColour = slider.findColour (juce::Slider::backgroundColourId);
    // Moves both strokes down without touching the path coordinates; the thumb of a horizontal
    // slider adds the same 10 pixels to stay on the track.
    const auto belowCentre = juce::AffineTransform::translation (0.0f, 10.0f);

    juce::Path backgroundTrack;

    if (horizontal)
    {
        backgroundTrack.startNewSubPath (left + w, top + h * 0.5f);
        backgroundTrack.lineTo (left, top + h * 0.5f);
    }
    else
    {
        backgroundTrack.addRectangle (left + w * 0.5f - thickness * 0.5f, top, thickness, h);
    }

    // The gradient is fixed to x 0 to 100 in the component's coordinates, not to the track's
    // width. Beyond x 100 the track is plain background colour.
    g.setGradientFill (juce::ColourGradient (trackColour, 0.0f, 0.0f, backgroundColour, 100.0f, 0.0f, false));
    g.strokePath (backgroundTrack, trackStroke (thickness), belowCentre);

    juce::Path valueTrack;

    // The value track starts at the slider position and runs to the right edge, or to the bottom
    // edge when upright, so the part before the position shows only the background track.
    if (horizontal)
    {
        valueTrack.startNewSubPath (sliderPos, top + h * 0.5f);
        valueTrack.lineTo (left + w, top + h * 0.5f);
    }
    else
    {
        valueTrack.startNewSubPath (left + w * 0.5f, sliderPos);
        valueTrack.lineTo (left + w * 0.5f, top + h);
    }

    g.setColour (trackColour);
    g.strokePath (valueTrack, trackStroke (thickness), belowCentre);

    const auto& thumbNormal = thumbs.getNormal();

    // Without a thumb image the tracks alone are drawn, so anything that must appear regardless
    // belongs above this return.
    if (! thumbNormal.isValid())
        return;

    const auto iw = (float) thumbNormal.getWidth();
    const auto ih = (float) thumbNormal.getHeight();
    // Centres the image on the position. With x and y 0, a height of 30, a position of 50 and a 20
    // by 20 thumb, a horizontal slider gets 50 - 10 = 40 across and 15 - 10 + 10 = 15 down.
    const auto thumbX = style == juce::Slider::LinearVertical ? left + w * 0.5f - iw * 0.5f : sliderPos - iw * 0.5f;
    const auto thumbY = style == juce::Slider::LinearVertical ? sliderPos - ih * 0.5f : top + h * 0.5f - ih * 0.5f + 10.0f;

    g.drawImage (thumbNormal, (int) thumbX, (int) thumbY, thumbNormal.getWidth(), thumbNormal.getHeight(),
                 0, 0, thumbNormal.getWidth(), thumbNormal.getHeight());
}

int CustomSliderLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    return thumbs.getRadius (slider.getSliderStyle());
}

void CustomSliderLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    if (rotaryImage.isValid())
        g.drawImage (rotaryImage, x, y, width, height, 0, 0, rotaryImage.getWidth(), rotaryImage.getHeight());

    const auto outline = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);

    const auto w = (float) width, h = (float) height;
    const auto radius = juce::jmin (w, h) * 0.5f;
    const auto lineWidth = juce::jmin (radius * 0.5f, 3.0f);
    const auto arcRadius = radius - lineWidth * 0.5f;
    const auto cx = (float) x + w * 0.5f;
    const auto cy = (float) y + h * 0.5f;
    // Maps the proportion 0 to 1 linearly onto the sweep; the value arc and the dot share this
    // angle so that they end together.
    const auto toAngle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    juce::Path outlineArc;
    outlineArc.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (outline);
    g.strokePath (outlineArc, trackStroke (lineWidth));

    // A disabled slider keeps its outline and its dot but shows no filled arc.
    if (slider.isEnabled())
    {
        juce::Path valueArc;
        valueArc.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, rotaryStartAngle, toAngle, true);
        g.setColour (fill);
        g.strokePath (valueArc, trackStroke (lineWidth));
    }

    const auto thumbDistance = arcRadius - 3.0f * lineWidth;
    // Arc angles run clockwise from straight up, while cosine and sine start at the right, hence
    // the quarter turn back: angle 0 becomes -90 degrees and puts the dot above the centre.
    const auto thumbAngle = toAngle - juce::MathConstants<float>::halfPi;
    const auto thumbCentre = juce::Point<float> (cx + thumbDistance * std::cos (thumbAngle), cy + thumbDistance * std::sin (thumbAngle));

    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillEllipse (juce::Rectangle<float> (2.0f * lineWidth, 2.0f * lineWidth).withCentre (thumbCentre));
}

} // namespace vantor
