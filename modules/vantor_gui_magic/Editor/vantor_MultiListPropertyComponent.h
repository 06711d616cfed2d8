#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** A properties-panel row for a list of names joined by a separator (the class names of a node): a
    text field bound to the value, and a "..." menu of the known names that adds an unticked name at
    the end or removes every occurrence of a ticked one. A list the user types is rewritten without
    empty names; a list that changes from outside (an undo, another editor) is shown as it is and
    never written back. Message thread only.
*/
class MultiListPropertyComponent : public juce::PropertyComponent
{
public:
    MultiListPropertyComponent (const juce::Value& value, const juce::String& propertyName,
                                const juce::StringArray& choices, const juce::String& separator);

    /** The names of a list: split at every occurrence of the separator, empty names dropped (the
        whole text is one name for an empty separator).
    */
    static juce::StringArray splitNames (const juce::String& text, const juce::String& separator);

    /** The list without empty names, joined by the separator. */
    static juce::String normalise (const juce::String& text, const juce::String& separator);

    /** The list after choosing a name in the menu: appended when absent, else every occurrence removed. */
    static juce::String toggleName (const juce::String& text, const juce::String& name, const juce::String& separator);

    /** The "..." menu for the list as it stands: one item per known name, ticked when the list holds it. */
    juce::PopupMenu createChoiceMenu();

    void resized() override;
    void refresh() override {}

    juce::Label& getLabel() noexcept              { return label; }

private:
    /** A label that tells when the user has finished editing its text. */
    struct EditableLabel : public juce::Label
    {
        void textWasEdited() override;

        std::function<void()> onEdited;
    };

    void normaliseLabel();

    juce::StringArray choices;
    juce::String separator;
    EditableLabel label;
    juce::TextButton menuButton { "..." };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiListPropertyComponent)
};

} // namespace vantor
