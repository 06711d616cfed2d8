#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Counts the repaint requests that reach a component: its own and those of every visible child
    within its bounds, also while it has no window on the desktop. Fitted with attachTo, which hands
    it to the component; it paints the component as usual.
*/
class RepaintCounter : public juce::CachedComponentImage
{
public:
    /** Fits a new counter to the component, which owns it from then on. */
    static RepaintCounter& attachTo (juce::Component& component)
    {
        auto* counter = new RepaintCounter (component);
        component.setCachedComponentImage (counter);

        // Fitting it repaints the component once: that is not counted.
        counter->reset();
        return *counter;
    }

    /** The repaint requests since the last reset. */
    int getCount() const noexcept                   { return count; }
    void reset() noexcept                           { count = 0; }

    void paint (juce::Graphics& g) override         { owner.paintEntireComponent (g, false); }
    bool invalidateAll() override                   { ++count; return true; }
    bool invalidate (const juce::Rectangle<int>&) override  { ++count; return true; }
    void releaseResources() override                {}

private:
    explicit RepaintCounter (juce::Component& component) : owner (component) {}

    juce::Component& owner;
    int count = 0;
};
