/*
 * Shows a level source by polling: a timer repaints the view, and each paint reads the channel
 * count and the levels afresh. A look-and-feel with its own meter drawing takes over the whole
 * paint; otherwise barAreas lays out the bars and PlotScales turns each gain into a height inside
 * them. Because the source is held weakly, paint asks for it anew and draws no bars once it is
 * gone.
 */
#include "vantor_MagicLevelMeter.h"

#include "vantor_PlotScales.h"

namespace vantor
{

namespace
{
    juce::Rectangle<float> shrunk (juce::Rectangle<float> area, float by) noexcept
    {
        // An area narrower than twice the margin ends up with width 0, not a negative one, though
        // its origin still moves by the margin.
        return { area.getX() + by, area.getY() + by,
                 juce::jmax (0.0f, area.getWidth() - 2.0f * by), juce::jmax (0.0f, area.getHeight() - 2.0f * by) };
    }
}

MagicLevelMeter::MagicLevelMeter()
{
    setColour (backgroundColourId, juce::Colour (0x00000000));
    setColour (barBackgroundColourId, juce::Colour (0xff555555));
    setColour (outlineColourId, juce::Colour (0xffc0c0c0));
    setColour (barFillColourId, juce::Colour (0xff006400));
    setColour (tickmarkColourId, juce::Colour (0xffc0c0c0));

    startTimer (33);
}

MagicLevelMeter::~MagicLevelMeter() = default;

void MagicLevelMeter::setSource (MagicLevelSource* newSource)
{
    source = newSource;
}

void MagicLevelMeter::timerCallback()
{
    repaint();
}

std::vector<MagicLevelMeter::BarArea> MagicLevelMeter::barAreas (juce::Rectangle<float> bounds, int numChannels)
{
    std::vector<BarArea> areas;

    if (numChannels <= 0)
        return areas;

    auto area = shrunk (bounds, 3.0f);
    const auto barWidth = area.getWidth() / static_cast<float> (numChannels);
    areas.reserve (static_cast<size_t> (numChannels));

    for (int i = 0; i < numChannels; ++i)
    {
        // Each slice is cut from what is left of area, and jmin keeps rounding from taking more
        // than that. Bounds 106 wide with 2 channels leave 100, so 50 each: the first bar spans x
        // 4 to 52, its inner part 5 to 51.
        const auto bar = shrunk (area.removeFromLeft (juce::jmin (area.getWidth(), barWidth)), 1.0f);
        areas.push_back ({ bar, shrunk (bar, 1.0f) });
    }

    return areas;
}

void MagicLevelMeter::paint (juce::Graphics& g)
{
    if (auto* methods = dynamic_cast<LookAndFeelMethods*> (&getLookAndFeel()))
    {
        methods->drawLevelMeter (g, *this, source.get(), getLocalBounds());
        return;
    }

    const auto background = findColour (backgroundColourId);

    if (background.getAlpha() != 0)
        g.fillAll (background);

    auto* current = source.get();

    if (current == nullptr)
        return;

    // The source may gain or lose channels meanwhile; levels of a channel it no longer has read 0.
    const auto numChannels = current->numChannels();

    if (numChannels <= 0)
        return;

    const auto barBackground = findColour (barBackgroundColourId, false);
    const auto barFill = findColour (barFillColourId, false);
    const auto outline = findColour (outlineColourId, false);
    // Sized from the same count that bounds the loop, so the index stays in range even if the
    // source's channel count changes during the paint.
    const auto areas = barAreas (getLocalBounds().toFloat(), numChannels);

    for (int i = 0; i < numChannels; ++i)
    {
        const auto& [bar, inner] = areas[static_cast<size_t> (i)];

        g.setColour (barBackground);
        g.fillRect (bar);
        g.setColour (outline);
        g.drawRect (bar, 1.0f);
        g.setColour (barFill);

        const auto barY = PlotScales::gainToY (current->barLevel (i), inner.getY(), inner.getBottom());
        g.fillRect (inner.getX(), barY, inner.getWidth(), juce::jmax (0.0f, inner.getBottom() - barY));

        const auto lineY = static_cast<float> (juce::roundToInt (PlotScales::gainToY (current->lineLevel (i), inner.getY(), inner.getBottom())));

        if (inner.getRight() > inner.getX())
            g.fillRect (inner.getX(), lineY, inner.getRight() - inner.getX(), 1.0f);
    }
}

} // namespace vantor
