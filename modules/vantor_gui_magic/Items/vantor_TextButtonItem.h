#pragma once

#include "vantor_RadioButtonHandler.h"
#include "../Layout/vantor_GuiItem.h"

namespace vantor
{

/** The "TextButton" element: a juce::TextButton with a GUI-state trigger on click, an optional
    parameter attachment and membership in a radio group spanning the whole layout. It keeps
    JUCE's click behaviour: a radio member that is already on stays on when clicked.
*/
class TextButtonItem : public GuiItem
{
public:
    /** The item with its button as a visible child, listed in the builder's radio buttons, and the
        button colour translation.
    */
    TextButtonItem (LayoutContext& builder, const juce::ValueTree& node);

    /** The factory registered for "TextButton". */
    static std::unique_ptr<GuiItem> factory (LayoutContext& builder, const juce::ValueTree& node);

    /** Applies attachment, radio group, toggling, text, click trigger and radio value. */
    void update() override;

    std::vector<SettableProperty> getSettableProperties() const override;

    juce::Component* getWrappedComponent() override     { return &button; }

private:
    // Declared in this order so that the attachment goes before the radio handler and the button.
    juce::TextButton button;
    RadioButtonHandler radioHandler;
    std::unique_ptr<juce::ButtonParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButtonItem)
};

} // namespace vantor
