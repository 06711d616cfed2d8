/*
 * Paints rotary sliders as shaded knobs in layers, from the bottom up: body, marker dot, value
 * glow and track, outline, cap. The body and cap depend on nothing but the diameter, so
 * drawRotarySlider takes them from getKnobImages, which renders each size on first use into
 * knobCache. The parts that follow the slider's value or fill colour are drawn as vectors on every
 * call. paintKnobBase and paintKnobCap serve both routes, into a cached image or straight to the
 * screen, and therefore draw with the knob's top-left corner at 0, 0.
 */
#include "vantor_Skeuomorphic.h"

#include <cmath>

namespace vantor
{

namespace
{

juce::Path centredArc (float centreX, float centreY, float radius, float fromAngle, float toAngle)
{
    juce::Path arc;
    // The last argument starts a new sub-path; without it JUCE would join the arc to the path's
    // origin with a straight line.
    arc.addCentredArc (centreX, centreY, radius, radius, 0.0f, fromAngle, toAngle, true);
    return arc;
}

juce::Path ellipse (float x, float y, float w, float h)
{
    juce::Path path;
    path.addEllipse (x, y, w, h);
    return path;
}

/** A radial gradient from the centre to the edge point with the given stops (proportion, colour). */
juce::ColourGradient radialGradient (juce::Point<float> centre, juce::Point<float> edge,
                                     std::initializer_list<std::pair<double, juce::Colour>> stops)
{
    // A default-constructed gradient holds no colours, so the stops passed in must cover the whole
    // range, from 0.0 to 1.0.
    juce::ColourGradient gradient;
    gradient.point1 = centre;
    gradient.point2 = edge;
    gradient.isRadial = true;

    for (const auto& [proportion, colour] : stops)
        gradient.addColour (proportion, colour);

    return gradient;
}

} // namespace

//==============================================================================
void Skeuomorphic::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                     float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    auto size = juce::jmin (width, height);

    if (size < 16)
        return;

    // The centre is rounded to a whole pixel and the diameter is kept even, so the radius is whole
    // too and ix, iy lose nothing in the cast. A 101 by 80 area at x = 0 gives cx = 51, diameter
    // 72, kr = 36 and ix = 15. The smallest accepted size, 16, gives diameter 8.
    const auto cx = (float) x + std::floor ((float) width / 2.0f + 0.5f);
    const auto cy = (float) y + std::floor ((float) height / 2.0f + 0.5f);
    size &= ~1;
    const auto diameter = size - 8;
    const auto d = (float) diameter;
    const auto kr = d / 2.0f;
    const auto ix = (int) (cx - kr);
    const auto iy = (int) (cy - kr);
    const auto valueAngle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);

    const auto cached = diameter <= maxCachedDiameter;
    // The reference points into knobCache or at the shared null pair. It must stay valid until the
    // cap is drawn, so nothing in between may call getKnobImages again, which could empty the
    // cache.
    const auto& images = getKnobImages (diameter);

    // An uncached knob paints its layers in place, clipped to what is visible, in the same order.
    const auto paintLayer = [&] (const juce::Image& image, void (Skeuomorphic::*paint) (juce::Graphics&, int) const)
    {
        if (cached)
        {
            g.drawImageAt (image, ix, iy);
            return;
        }

        // The shifted origin must not leak into the later layers, which use the slider's own
        // coordinates.
        const juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin ({ ix, iy });
        (this->*paint) (g, diameter);
    };

    paintLayer (images.base, &Skeuomorphic::paintKnobBase);

    if (diameter >= 60)
    {
        // Angles run clockwise from the top, hence +sin for x and -cos for y. With diameter 100
        // the dot has radius 3.6 and its centre lies 41.25 pixels out; at a quarter turn that is
        // directly right of the knob's centre.
        const auto mr = kr * 0.072f;
        const auto distance = kr * 0.825f;
        const juce::Rectangle<float> marker (cx + std::sin (valueAngle) * distance - mr,
                                             cy - std::cos (valueAngle) * distance - mr,
                                             2.0f * mr, 2.0f * mr);
        {
            const juce::Graphics::ScopedSaveState saved (g);
            g.setColour (fill);
            g.fillEllipse (marker);
            // Clipping to the dot turns the two shifted strokes into crescents: the one moved up
            // leaves a light edge at the bottom, the one moved down a dark edge mainly at the top.
            g.reduceClipRegion (ellipse (marker.getX(), marker.getY(), marker.getWidth(), marker.getHeight()));
            g.setColour (fill.brighter (0.15f));
            g.drawEllipse (marker.translated (0.0f, -1.0f), 1.5f);
            g.setColour (fill.darker (0.3f));
            g.drawEllipse (marker.translated (0.0f, 0.5f), 1.5f);
        }

        // The outline runs half a pixel outside the dot on every side, so it has to come after the
        // clip is restored.
        const auto grown = juce::jmax (2.0f * mr + 1.0f, 0.0f);
        g.setColour (outlineShade);
        g.drawEllipse (marker.getX() - 0.5f, marker.getY() - 0.5f, grown, grown, 1.0f);
    }

    const auto trackColour = fill.brighter (0.5f);
    // Knobs under 20 pixels get neither glow nor cap, and show their value by a track twice as
    // thick.
    const juce::PathStrokeType mitredStroke (diameter < 20 ? 3.0f : 1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    if (diameter >= 20)
    {
        const auto pieSize = juce::jmax (d - 3.0f, 0.0f);
        juce::Path pie;
        pie.addPieSegment ((float) ix + 1.5f, (float) iy + 1.5f, pieSize, pieSize, rotaryStartAngle, valueAngle, 0.0f);
        // The wedge stays transparent up to 95.2 % of the radius, so it shows as a thin glow along
        // the rim. With diameter 100 the gradient's radius is 49 and the glow starts about 46.6
        // pixels out.
        g.setGradientFill (radialGradient ({ cx, cy }, { cx, cy + kr - 1.0f },
                                           { { 0.0, juce::Colours::transparentWhite },
                                             { 0.952, juce::Colours::transparentWhite },
                                             { 1.0, fill.withAlpha ((juce::uint8) 0xcc) } }));
        g.fillPath (pie);
    }

    g.setColour (trackColour);
    g.strokePath (centredArc (cx, cy, kr - 1.0f, rotaryStartAngle, valueAngle), mitredStroke);

    g.setColour (outlineShade);
    g.drawEllipse ((float) ix, (float) iy, d, d, 1.0f);
    // JUCE draws images with the opacity of the current colour. Without this reset the cached cap
    // would be blended at the alpha of outlineShade, 92 of 255.
    g.setColour (juce::Colours::black);

    if (diameter >= 20)
        paintLayer (images.cap, &Skeuomorphic::paintKnobCap);
}

const Skeuomorphic::KnobImages& Skeuomorphic::getKnobImages (int diameter)
{
    // Static because the function returns a reference, which must outlive the call.
    static const KnobImages none;

    if (diameter > maxCachedDiameter)
        return none;

    if (const auto found = knobCache.find (diameter); found != knobCache.end())
        return found->second;

    // The test runs before the insertion, so the cache can hold seven sizes; an eighth one empties
    // it first. Clearing invalidates every reference returned earlier, whereas a plain insertion
    // into a std::map leaves them valid.
    if ((int) knobCache.size() > cacheLimit)
        knobCache.clear();

    return knobCache.emplace (diameter, renderKnobImages (diameter)).first->second;
}

std::vector<int> Skeuomorphic::getCachedKnobDiameters() const
{
    std::vector<int> diameters;

    for (const auto& entry : knobCache)
        diameters.push_back (entry.first);

    return diameters;
}

Skeuomorphic::KnobImages Skeuomorphic::renderKnobImages (int diameter) const
{
    // The images start out transparent, as the painted circles leave their corners untouched. The
    // base's extra rows hold the highlight, which reaches 2 pixels below the body. The lower bound
    // of 1 keeps the image sizes valid for a zero or negative diameter.
    KnobImages images { juce::Image (juce::Image::ARGB, juce::jmax (diameter, 1), juce::jmax (diameter + 3, 1), true),
                        juce::Image (juce::Image::ARGB, juce::jmax (diameter, 1), juce::jmax (diameter, 1), true) };

    {
        juce::Graphics g (images.base);
        paintKnobBase (g, diameter);
    }

    {
        juce::Graphics g (images.cap);
        paintKnobCap (g, diameter);
    }

    return images;
}

void Skeuomorphic::paintKnobBase (juce::Graphics& g, int diameter) const
{
    const auto d = (float) diameter;
    const auto half = d / 2.0f;

    // The two offset circles must come before the body, which covers all but a crescent below it:
    // two layers of highlight in the first pixel, one in the second.
    g.setColour (faintHighlight);
    g.fillEllipse (0.0f, 1.0f, d, d);
    g.fillEllipse (0.0f, 2.0f, d, d);
    g.setColour (juce::Colour (0xff32333d));
    g.fillEllipse (0.0f, 0.0f, d, d);

    // The stop at 1 - 8 / diameter lies 4 pixels inside the edge, since the radius is half the
    // diameter. With diameter 100 it is 0.92, so the rim shade is 4 pixels wide. Below 80 it falls
    // under 0.9, and the 0.9 stop then starts the rim shade; addColour sorts the stops by
    // position.
    if (diameter >= 20)
        g.setGradientFill (radialGradient ({ half, half }, { half, d },
                                           { { 0.0, juce::Colours::transparentBlack },
                                             { 0.52, outlineShade },
                                             { 0.9, juce::Colours::transparentBlack },
                                             { 1.0 - 8.0 / (double) diameter, juce::Colours::transparentBlack },
                                             { 1.0, outlineShade } }));
    else
        g.setGradientFill (radialGradient ({ half, half }, { half, d },
                                           { { 0.0, juce::Colours::transparentBlack },
                                             { 0.9, juce::Colours::transparentBlack },
                                             { 1.0, deepShade } }));

    g.fillEllipse (0.0f, 0.0f, d, d);
}

void Skeuomorphic::paintKnobCap (juce::Graphics& g, int diameter) const
{
    const auto d = (float) diameter;
    const auto half = d / 2.0f;
    // Insets of 15 % on both sides leave 70 % for the cap: with diameter 100 it starts at 15, is
    // 70 wide and has a radius of 35.
    const auto inset = 0.15f * d;
    const auto capSize = juce::jmax (0.7f * d, 0.0f);
    const auto capRadius = capSize / 2.0f;

    // The shadow is the cap's circle moved right and down, by 4.2 and 11.2 pixels at diameter 100.
    // Its farthest point lies about 0.47 diameters from the centre, so it stays within the body
    // and the cap image.
    g.setGradientFill (radialGradient ({ half + 0.12f * capRadius, half + 0.32f * capRadius },
                                       { half, half + 1.32f * capRadius },
                                       { { 0.0, deepShade }, { 0.72, deepShade }, { 1.0, juce::Colours::transparentBlack } }));
    g.fillEllipse (inset + 0.12f * capRadius, inset + 0.32f * capRadius, capSize, capSize);

    {
        const juce::Graphics::ScopedSaveState saved (g);
        // The clip cuts off the parts of the lowered rim strokes that fall outside the cap, which
        // leaves a highlight along its upper edge.
        g.reduceClipRegion (ellipse (inset, inset, capSize, capSize));

        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff373742), half, inset,
                                                 juce::Colour (0xff222329), half, inset + capSize, false));
        g.fillEllipse (inset, inset, capSize, capSize);

        g.setGradientFill (radialGradient ({ half, half }, { half, half + capRadius },
                                           { { 0.0, juce::Colours::transparentBlack },
                                             { 0.72, juce::Colours::transparentBlack },
                                             { 1.0, innerShade } }));
        g.fillEllipse (inset, inset, capSize, capSize);

        g.setColour (rimHighlight);
        g.drawEllipse (inset, inset + 1.0f, capSize, capSize, 1.0f);

        if (diameter >= 60)
            g.drawEllipse (inset, inset + 2.0f, capSize, capSize, 1.0f);
    }

    // Drawn after the clip is lifted, because half of the stroke's width lies outside the cap's
    // edge.
    g.setColour (outlineShade);
    g.drawEllipse (inset, inset, capSize, capSize, 1.0f);
}

} // namespace vantor
