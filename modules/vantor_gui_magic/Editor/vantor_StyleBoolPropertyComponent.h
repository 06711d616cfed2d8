#pragma once

#include "vantor_StylePropertyComponent.h"

namespace vantor
{

/** A style property row with a switch; a click writes its new state into the node as a bool. */
class StyleBoolPropertyComponent : public StylePropertyComponent
{
public:
    StyleBoolPropertyComponent (MagicGUIBuilder& builder, const juce::Identifier& property, const juce::ValueTree& node);

    /** Shows the value in force as the switch's state, without notifying. */
    void refresh() override;

    juce::ToggleButton& getButton() noexcept     { return *button; }

private:
    juce::ToggleButton* button = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StyleBoolPropertyComponent)
};

} // namespace vantor
