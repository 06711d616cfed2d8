#pragma once

#include "HushwellApplication.h"

/** The box drawn behind the two entries of the language menu. */
class HushwellApplication::CustomPopupbox : public juce::Component
{
public:
    /** Draws "popupmenu_png" stretched over the component. */
    void paint (juce::Graphics& g) override;
};

//==============================================================================
/** The hint beside the help button that tells the user to connect the device directly with a USB
    cable. Its text follows the language flag and is laid out anew on every paint.
*/
class HushwellApplication::PopupComponent : public juce::Component
{
public:
    PopupComponent();

    /** Draws "explain_png" stretched over the component and lays out the hint text in the current language. */
    void paint (juce::Graphics& g) override;

    bool english = false;

    /** The label that shows the hint. */
    const juce::Label& getHintLabel() const noexcept    { return hintLabel; }

private:
    juce::Label hintLabel;
};
