#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The main control panel: the main window's content, 573 x 398 pixels. */
class MainComponent : public juce::Component
{
public:
    MainComponent();

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
