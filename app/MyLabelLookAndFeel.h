#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the control panel's gain value field: while it is being edited, its editor shows the
    field's frame image in place of an outline.
*/
class MyLabelLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Draws "editorbackground_png" stretched over the editor's whole area. */
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
};
