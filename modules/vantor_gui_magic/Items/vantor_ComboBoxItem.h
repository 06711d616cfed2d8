#pragma once

#include "../Layout/vantor_GuiItem.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vantor
{

/** The "ComboBox" element: a juce::ComboBox whose items come from the value texts of a GUI-state
    parameter and from the "|"-separated pieces of "item-text", with "text" selecting or showing a
    text. Every update appends the "item-text" pieces again; item ids never repeat.
*/
class ComboBoxItem : public GuiItem
{
public:
    /** The item with its combo box as a visible child and the combo box colour translation. */
    ComboBoxItem (LayoutContext& builder, const juce::ValueTree& node);

    /** The factory registered for "ComboBox". */
    static std::unique_ptr<GuiItem> factory (LayoutContext& builder, const juce::ValueTree& node);

    /** Fills from the parameter (replacing every item), shows "text", then appends the "item-text" pieces. */
    void update() override;

    std::vector<SettableProperty> getSettableProperties() const override;

    juce::Component* getWrappedComponent() override     { return &comboBox; }

private:
    int nextItemId = 1;

    // Declared in this order so that the attachment goes before the combo box.
    juce::ComboBox comboBox;
    std::unique_ptr<juce::ComboBoxParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBoxItem)
};

} // namespace vantor
