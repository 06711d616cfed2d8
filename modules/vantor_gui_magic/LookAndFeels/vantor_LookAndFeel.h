#pragma once

#include "vantor_JuceLookAndFeel_V4.h"

namespace vantor
{

/** The engine's default look-and-feel ("VantorWorks"): JUCE's version-4 look with flat combo boxes
    without an arrow, a rotary slider drawn as a shaded knob with an optional scale and tick dots, and
    gradient-filled tab buttons. Sets no colours of its own.
*/
class LookAndFeel : public JuceLookAndFeel_V4
{
public:
    LookAndFeel() = default;

    /** Fills and outlines the box (square corners inside a choice property component, else 3); no arrow. */
    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box) override;

    /** Gives the label the whole box less one pixel on each side, in the combo-box font. */
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    /** Draws the dial: scale labels when there is room, tick dots, track, shaded knob, value arc and pointer. */
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    /** Draws a tab with a gradient of its tab colour, a one-pixel outline and its caption along the bar. */
    void drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};

} // namespace vantor
