#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** A label whose text editor opens with its own left and top indents (4 and 4 unless set). */
class CustomLabel : public juce::Label
{
public:
    /** An unnamed label without text, editor indents 4 and 4. */
    CustomLabel() = default;

    /** The indents the next editor gets; an editor already open keeps its own. */
    void setEditorIndents (int left, int top) noexcept      { editorLeftIndent = left; editorTopIndent = top; }

protected:
    /** The label's usual editor, with the indents set by setEditorIndents. */
    juce::TextEditor* createEditorComponent() override;

private:
    int editorLeftIndent = 4;
    int editorTopIndent = 4;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLabel)
};

} // namespace vantor
