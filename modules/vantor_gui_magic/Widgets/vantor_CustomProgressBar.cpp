/*
 * Runs a progress bar from its own tick counter instead of the value the JUCE base class watches.
 * Each tick raises the count, turns it into a fraction of the maximum and hands that to
 * setShownValue, which repaints and notifies accessibility clients. Painting and the accessibility
 * interface both read the same shown value, so they agree. Starting and resetting go back to 0,
 * while stopping leaves count and shown value alone.
 */
#include "vantor_CustomProgressBar.h"

#include <cmath>

namespace vantor
{

namespace
{
    /** Tells accessibility clients the value the bar shows, read-only, from 0 to 1. */
    class ProgressValueInterface : public juce::AccessibilityRangedNumericValueInterface
    {
    public:
        explicit ProgressValueInterface (const CustomProgressBar& progressBar) : bar (progressBar) {}

        bool isReadOnly() const override                    { return true; }
        void setValue (double) override                     {}
        double getCurrentValue() const override             { return bar.getShownValue(); }
        AccessibleValueRange getRange() const override      { return { { 0.0, 1.0 }, 0.001 }; }

    private:
        const CustomProgressBar& bar;
    };
}

//==============================================================================
CustomProgressBar::CustomProgressBar (double& watchedProgress, double initialMaxValue)
    : juce::ProgressBar (watchedProgress),
      maxValue (initialMaxValue)
{
}

void CustomProgressBar::reset (double newMaxValue)
{
    stop();
    maxValue = newMaxValue;
    count = 0.0;
    setShownValue (0.0);
}

void CustomProgressBar::start (int intervalMs)
{
    count = 0.0;
    setShownValue (0.0);
    ticker.startTimer (juce::jmax (1, intervalMs));
}

void CustomProgressBar::stop()
{
    ticker.stopTimer();
}

void CustomProgressBar::timerCallback()
{
    count += 1.0;
    const auto fraction = count / maxValue;
    // The negated comparisons make a NaN maximum or fraction count as finished too. With a maximum
    // of 4 the ticks show 0.25, 0.5 and 0.75 and the fourth finishes; with 2.5 the third finishes,
    // its 1.2 shown as 1.0.
    const auto finished = ! (maxValue > 0.0) || ! std::isfinite (maxValue) || ! (fraction < 1.0);

    // The callback runs last and from a copy: it may restart the bar, or end the item that owns it.
    if (finished)
    {
        setShownValue (1.0);
        // Stopping before the callback matters: if onComplete calls start, a later stop here would
        // cancel the new run.
        stop();

        if (auto callback = onComplete)
            callback();
    }
    else
    {
        setShownValue (fraction);

        if (auto callback = onTimer)
            callback();
    }
}

void CustomProgressBar::paint (juce::Graphics& g)
{
    const auto text = juce::String (juce::roundToInt (shownValue * 100.0)) + "%";
    getLookAndFeel().drawProgressBar (g, *this, getWidth(), getHeight(), shownValue, text);
}

// Replaces the base class's handler, which starts its own timer on becoming visible; that timer
// would call the overridden timerCallback and add ticks nobody started.
void CustomProgressBar::visibilityChanged()
{
}

std::unique_ptr<juce::AccessibilityHandler> CustomProgressBar::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::progressBar,
                                                         juce::AccessibilityActions(),
                                                         juce::AccessibilityHandler::Interfaces { std::make_unique<ProgressValueInterface> (*this) });
}

void CustomProgressBar::setShownValue (double newValue)
{
    shownValue = newValue;
    repaint();

    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
}

} // namespace vantor
