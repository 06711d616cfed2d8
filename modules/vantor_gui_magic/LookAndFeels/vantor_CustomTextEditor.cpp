/*
 * Replaces only the outline of JUCE's text editor drawing, choosing its colour from the editor's
 * state at each paint.
 */
#include "vantor_CustomTextEditor.h"

namespace vantor
{

void CustomTextEditor::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (dynamic_cast<juce::AlertWindow*> (editor.getParentComponent()) != nullptr || ! editor.isEnabled())
        return;

    // Passing true also counts focus held by a child component.
    const auto focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
    g.drawRect (0, 0, width, height, 1);
}

} // namespace vantor
