#pragma once

#include "HushwellApplication.h"

/** The language selector's look: the closed combo box image (left out while the menu is open) with the
    current language's name on it. The button draws no colour or text of its own.
*/
class HushwellApplication::TransparentButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TransparentButtonLookAndFeel();

    /** Draws the box image unless hideBackground is set, then "English" or "简体中文". */
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;

    bool hideBackground = false;
    bool english = false;
};

//==============================================================================
/** The factory-reset button's look: its caption image in the current language, dimmed while the
    button is disabled.
*/
class HushwellApplication::CustomtextButtonLookAndFeel : public juce::LookAndFeel_V4,
                                                         public juce::MouseListener
{
public:
    CustomtextButtonLookAndFeel();

    /** Draws the caption image stretched over the button, at opacity 0.8 when enabled, 0.4 when not. */
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;

    bool english = false;

private:
    juce::Image captionImage;
};

//==============================================================================
/** The reset-success message's look: its background image in the current language, a tick and the
    message text in white.
*/
class HushwellApplication::CustomtextButtonLookAndFeel_V1 : public juce::LookAndFeel_V4
{
public:
    CustomtextButtonLookAndFeel_V1();

    /** Draws the background, the tick at (20, 16) and "Recovery was successful" or "恢复默认成功". */
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;

    bool english = false;

private:
    juce::Image backgroundImage;
};
