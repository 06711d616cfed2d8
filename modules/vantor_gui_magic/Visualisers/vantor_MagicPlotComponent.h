#pragma once

#include "../Layout/vantor_ContinuousRedraw.h"
#include "../Layout/vantor_GradientBackground.h"
#include "vantor_MagicPlotSource.h"

namespace vantor
{

class Stylesheet;

/** The view of a "Plot": draws the curve of a plot source and fills the area under it, in the active
    or inactive colours as the source says, optionally with a gradient fill and an afterglow (each
    picture fades by the decay factor before the next is drawn over it). It caches the paths until the
    source reports newer data or the view is resized, never takes mouse clicks, and holds its source
    only weakly. Message thread.

    The afterglow image moves on (fades and takes the new picture) only when the paths were rebuilt:
    a repaint without new data shows it unchanged.
*/
class MagicPlotComponent : public juce::Component,
                           public juce::SettableTooltipClient,
                           public ContinuousRedraw
{
public:
    enum ColourIds
    {
        plotColourId = 0x2001000,
        plotInactiveColourId = 0x2001001,
        plotFillColourId = 0x2001002,
        plotInactiveFillColourId = 0x2001003
    };

    /** The largest afterglow image, in pixels; a larger view draws without afterglow. */
    static constexpr int maxGlowPixels = 4096 * 4096;

    /** No source; orange colours; not opaque; painting unclipped. */
    MagicPlotComponent();
    ~MagicPlotComponent() override;

    /** Shows the source (null: none). Another source than before drops the cached paths, so nothing
        of the old curve stays, and the next paint builds the new one.
    */
    void setSource (MagicPlotSource* newSource);

    /** The source, or null when none is set or it was destroyed. */
    MagicPlotSource* getSource() const noexcept             { return source.get(); }

    /** The afterglow factor: 0 or below (or not a number) for none; 1 or above keeps every picture. */
    void setDecay (float newDecay);

    /** Uses the gradient text for the fill (empty: the fill colour). A gradient that cannot be drawn
        (unreadable text, no type, fewer than two stops) leaves the fill colour in use.
    */
    void setGradientFromText (const juce::String& text, const Stylesheet& stylesheet);

    /** The gradient set from the text, or null. */
    const GradientBackground* getGradient() const noexcept  { return gradient.get(); }

    /** True when a live source has data newer than the paths were built from. */
    bool hasNewData() const override;

    /** The afterglow image; invalid while there is none. */
    const juce::Image& getGlowImage() const noexcept         { return glowImage; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool hitTest (int x, int y) override;

private:
    void updateGlowImage();
    void drawPaths (juce::Graphics& g);

    juce::WeakReference<MagicPlotSource> source;
    juce::Path path;
    juce::Path filledPath;
    std::unique_ptr<GradientBackground> gradient;
    juce::int64 lastDataTime = 0;
    juce::Image glowImage;
    bool glowHoldsPaths = false;
    float decay = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MagicPlotComponent)
};

} // namespace vantor
