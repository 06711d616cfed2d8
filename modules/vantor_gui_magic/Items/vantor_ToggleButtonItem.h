#pragma once

#include "vantor_RadioButtonHandler.h"
#include "../Layout/vantor_GuiItem.h"
#include "../Widgets/vantor_customToggleButton.h"

namespace vantor
{

/** The "ToggleButton" element: a customToggleButton drawn from embedded images, whose on/off state
    can be bound to a GUI-state property ("value") or a parameter, and which can be a member of a
    radio group spanning the whole layout ("button-radio-group").
*/
class ToggleButtonItem : public GuiItem
{
public:
    /** The item with its button as a visible child, listed in the builder's radio buttons, and the
        "toggle-text", "toggle-tick" and "toggle-tick-disabled" colour translation.
    */
    ToggleButtonItem (LayoutContext& builder, const juce::ValueTree& node);

    /** The factory registered for "ToggleButton". */
    static std::unique_ptr<GuiItem> factory (LayoutContext& builder, const juce::ValueTree& node);

    /** Applies attachment, text, positions, value binding, radio group, images and click trigger. */
    void update() override;

    std::vector<SettableProperty> getSettableProperties() const override;

    juce::Component* getWrappedComponent() override     { return &button; }

private:
    // Declared in this order so that the attachment goes before the radio handler and the button.
    customToggleButton button;
    RadioButtonHandler radioHandler;
    std::unique_ptr<juce::ButtonParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleButtonItem)
};

} // namespace vantor
