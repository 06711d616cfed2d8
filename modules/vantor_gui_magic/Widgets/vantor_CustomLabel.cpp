/*
 * Gives each editor the base label creates the left and top indents stored here.
 */
#include "vantor_CustomLabel.h"

namespace vantor
{

juce::TextEditor* CustomLabel::createEditorComponent()
{
    auto* textEditor = juce::Label::createEditorComponent();

    if (textEditor != nullptr)
        textEditor->setIndents (editorLeftIndent, editorTopIndent);

    return textEditor;
}

} // namespace vantor
