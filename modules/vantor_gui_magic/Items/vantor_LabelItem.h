#pragma once

#include "../Layout/vantor_GuiItem.h"
#include "../Widgets/vantor_CustomLabel.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vantor
{

/** The "Label" element: a label with text, justification, font size and colours from the layout
    that can be made editable, can have its text follow a GUI-state property, can show and edit a
    parameter of the state, and fires a trigger when the user changes its text.
*/
class LabelItem : public GuiItem
{
public:
    /** The item for a "Label" node. */
    static std::unique_ptr<GuiItem> factory (LayoutContext& builder, const juce::ValueTree& node);

    /** Sets up the label and the colour names it answers to; reads no property. */
    LabelItem (LayoutContext& builder, const juce::ValueTree& node);

    /** Applies the node's label properties; repeating it gives the same label. */
    void update() override;

    /** The label properties offered to the layout editor. */
    std::vector<SettableProperty> getSettableProperties() const override;

    juce::Component* getWrappedComponent() override     { return &label; }

private:
    void attachToParameter (juce::RangedAudioParameter& parameter);

    // Declared in this order so that the attachment goes before the label it writes to.
    CustomLabel label;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelItem)
};

} // namespace vantor
