#pragma once

#include "vantor_StylePropertyComponent.h"

namespace vantor
{

/** A style property row with a text field, edited on a single click; an edit (also one left by
    moving the focus away) writes the text into the node.
*/
class StyleTextPropertyComponent : public StylePropertyComponent
{
public:
    StyleTextPropertyComponent (MagicGUIBuilder& builder, const juce::Identifier& property, const juce::ValueTree& node);

    /** Shows the value in force as text, without notifying. */
    void refresh() override;

    juce::Label& getLabel() noexcept     { return *label; }

private:
    juce::Label* label = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StyleTextPropertyComponent)
};

} // namespace vantor
