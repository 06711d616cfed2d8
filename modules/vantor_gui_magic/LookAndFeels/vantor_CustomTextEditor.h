#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** JUCE's version-4 look with text editor outlines one pixel wide, focused or not ("CustomTextEditor"). */
class CustomTextEditor : public juce::LookAndFeel_V4
{
public:
    CustomTextEditor() = default;

    /** Draws a one-pixel outline in the focused colour while an editable editor has the focus, else
        in the outline colour; nothing for a disabled editor or one inside an alert window.
    */
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomTextEditor)
};

} // namespace vantor
