/*
 * Draws a plot source's curve from cached paths, which paint rebuilds when the source's update
 * time is later than lastDataTime. Setting that time back to 0 makes any update time above 0 count
 * as new, which is how a new source or size leads to fresh paths. While a glow image exists, the
 * paths are drawn into it and the image is shown; otherwise they go straight to the view.
 */
#include "vantor_MagicPlotComponent.h"

#include <cmath>

namespace vantor
{

MagicPlotComponent::MagicPlotComponent()
{
    setColour (plotColourId, juce::Colour (0xffffa500));
    setColour (plotFillColourId, juce::Colour (0x80ffa500));
    setColour (plotInactiveColourId, juce::Colour (0xffb67500));
    setColour (plotInactiveFillColourId, juce::Colour (0x80b67500));

    setOpaque (false);
    setPaintingIsUnclipped (true);
}

MagicPlotComponent::~MagicPlotComponent() = default;

void MagicPlotComponent::setSource (MagicPlotSource* newSource)
{
    if (source.get() == newSource)
        return;

    source = newSource;
    path.clear();
    filledPath.clear();
    lastDataTime = 0;
    repaint();
}

void MagicPlotComponent::setDecay (float newDecay)
{
    decay = std::isnan (newDecay) ? 0.0f : newDecay;
    updateGlowImage();
}

void MagicPlotComponent::setGradientFromText (const juce::String& text, const Stylesheet& stylesheet)
{
    if (text.isEmpty())
    {
        gradient.reset();
        return;
    }

    auto newGradient = std::make_unique<GradientBackground>();
    newGradient->setup (text, stylesheet);
    gradient = std::move (newGradient);
}

bool MagicPlotComponent::hasNewData() const
{
    auto* current = source.get();
    // The same comparison as in paint, so a redraw prompted by this answer also rebuilds the
    // paths.
    return current != nullptr && current->getLastUpdateMs() > lastDataTime;
}

void MagicPlotComponent::updateGlowImage()
{
    const auto width = getWidth();
    const auto height = getHeight();
    // Widened to 64 bits before the multiplication, as the product of two large sides could
    // overflow an int.
    const auto fits = width >= 1 && height >= 1 && static_cast<juce::int64> (width) * height <= maxGlowPixels;

    if (! (decay > 0.0f) || ! fits)
    {
        glowImage = {};
        return;
    }

    // An image that already fits is kept, so changing one positive decay to another does not wipe
    // the afterglow.
    if (glowImage.isValid() && glowImage.getWidth() == width && glowImage.getHeight() == height)
        return;

    glowImage = juce::Image (juce::Image::ARGB, width, height, true);
    // The new image is blank; clearing the flag makes the next paint draw the paths into it even
    // when no new data came.
    glowHoldsPaths = false;
}

void MagicPlotComponent::resized()
{
    lastDataTime = 0;
    updateGlowImage();
}

bool MagicPlotComponent::hitTest (int, int)
{
    return false;
}

void MagicPlotComponent::paint (juce::Graphics& g)
{
    auto* current = source.get();

    if (current == nullptr)
        return;

    // Read once: data that arrives while the paths are built counts as newer than them.
    const auto updateTime = current->getLastUpdateMs();

    const auto newPaths = lastDataTime < updateTime;

    if (newPaths)
    {
        current->buildPaths (path, filledPath, getLocalBounds().toFloat(), *this);
        lastDataTime = updateTime;
    }

    if (glowImage.isValid())
    {
        // The afterglow moves on with each new picture; a repaint without one shows it as it is.
        if (newPaths || ! glowHoldsPaths)
        {
            // Fading before drawing leaves the newest picture at full strength. With a decay of
            // 0.5, an opaque older one stands at about 0.5 after the next picture and 0.25 after
            // the one following.
            if (decay < 1.0f)
                glowImage.multiplyAllAlphas (decay);

            juce::Graphics glow (glowImage);
            drawPaths (glow);
            glowHoldsPaths = true;
        }

        g.drawImageAt (glowImage, 0, 0);
        return;
    }

    drawPaths (g);
}

void MagicPlotComponent::drawPaths (juce::Graphics& g)
{
    auto* current = source.get();
    const auto active = current != nullptr && current->isActive();

    const auto fill = findColour (active ? plotFillColourId : plotInactiveFillColourId);

    if (gradient != nullptr && gradient->isDrawable())
    {
        gradient->drawGradient (g, getLocalBounds().toFloat());
        g.fillPath (filledPath);
    }
    else if (fill.getAlpha() != 0)
    {
        g.setColour (fill);
        g.fillPath (filledPath);
    }

    // Stroked after the fill, so the line stays visible on top of the area's edge.
    const auto stroke = findColour (active ? plotColourId : plotInactiveColourId);

    if (stroke.getAlpha() == 0)
        return;

    g.setColour (stroke);
    g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

} // namespace vantor
