#pragma once

#include "vantor_MagicLevelSource.h"

namespace vantor
{

/** The view of a "Meter": one vertical bar per channel of a level source, filled up to the bar level
    on a decibel scale (-100 dB at the bottom, 0 dB at the top of each bar) with a one-pixel line at
    the line level. It repaints itself every 33 ms and holds its source only weakly. A look-and-feel
    that implements LookAndFeelMethods draws it instead. Message thread.
*/
class MagicLevelMeter : public juce::Component,
                        public juce::SettableTooltipClient,
                        private juce::Timer
{
public:
    enum ColourIds
    {
        backgroundColourId = 0x2002100,
        barBackgroundColourId = 0x2002101,
        barFillColourId = 0x2002102,
        outlineColourId = 0x2002103,
        tickmarkColourId = 0x2002104
    };

    /** A look-and-feel that draws level meters itself. */
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** Draws the meter into the bounds (0, 0, width, height); the source may be null. */
        virtual void drawLevelMeter (juce::Graphics& g, MagicLevelMeter& meter, MagicLevelSource* source, juce::Rectangle<int> bounds) = 0;
    };

    /** No source; default colours; repaints every 33 ms. */
    MagicLevelMeter();
    ~MagicLevelMeter() override;

    /** Shows the source (null: none). */
    void setSource (MagicLevelSource* newSource);

    /** The source, or null when none is set or it was destroyed. */
    MagicLevelSource* getSource() const noexcept    { return source.get(); }

    /** One channel's bar (background and outline) and the inner rectangle that its level fills. */
    struct BarArea
    {
        juce::Rectangle<float> bar;
        juce::Rectangle<float> inner;
    };

    /** The bars of the channels from left to right, in the view's bounds less 3 pixels on every side. */
    static std::vector<BarArea> barAreas (juce::Rectangle<float> bounds, int numChannels);

    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override;

    juce::WeakReference<MagicLevelSource> source;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MagicLevelMeter)
};

} // namespace vantor
