#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vantor
{

/** A progress bar that advances by itself once started: every tick adds one step of 1 / maxValue,
    calls onTimer, and the tick that reaches the end shows the full bar, stops and calls onComplete.
    A maximum of 0, a negative or a non-finite one completes on the first tick, so the bar never
    runs for ever. Becoming visible starts nothing; the bar shows its own value, with the percentage.
*/
class CustomProgressBar : public juce::ProgressBar
{
public:
    /** An idle bar at 0 of the given number of steps; watchedProgress is the value JUCE's bar watches. */
    CustomProgressBar (double& watchedProgress, double initialMaxValue);

    /** Called on every tick before the end. */
    std::function<void()> onTimer;

    /** Called once, on the tick that reaches the end. */
    std::function<void()> onComplete;

    /** Stops the bar and makes it idle at 0 of the new number of steps; the callbacks stay. */
    void reset (double newMaxValue);

    /** Runs the bar from 0 with one tick per interval (at least 1 ms); a running bar starts again. */
    void start (int intervalMs);

    /** Stops the ticks; the shown value stays. */
    void stop();

    bool isRunning() const noexcept                 { return ticker.isTimerRunning(); }
    double getShownValue() const noexcept           { return shownValue; }
    double getMaxValue() const noexcept             { return maxValue; }

    /** One tick (the running bar's timer calls it; see the class comment). */
    void timerCallback() override;

    /** Draws the shown value through the look-and-feel, with its percentage as text. */
    void paint (juce::Graphics& g) override;

private:
    struct Ticker : public juce::Timer
    {
        explicit Ticker (CustomProgressBar& ownerBar) : owner (ownerBar) {}
        void timerCallback() override   { owner.timerCallback(); }

        CustomProgressBar& owner;
    };

    void visibilityChanged() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void setShownValue (double newValue);

    double maxValue = 0.0;
    double count = 0.0;
    double shownValue = 0.0;
    Ticker ticker { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomProgressBar)
};

} // namespace vantor
