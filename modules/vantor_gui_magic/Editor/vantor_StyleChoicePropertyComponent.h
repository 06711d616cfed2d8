#pragma once

#include "vantor_StylePropertyComponent.h"

namespace vantor
{

/** A style property row with a drop-down list, filled from fixed choices (ids 1, 2, 3 ... by
    position; an empty choice is left out but keeps its number) or by a menu creator. Choosing an
    entry writes the text the list then shows into the node. When the value in force of
    "lookAndFeel" changes, every row of the enclosing properties panel is refreshed, since the other
    rows may show values the look-and-feel supplies.
*/
class StyleChoicePropertyComponent : public StylePropertyComponent,
                                     private juce::Value::Listener
{
public:
    using MenuCreator = std::function<void (juce::ComboBox&)>;

    StyleChoicePropertyComponent (MagicGUIBuilder& builder, const juce::Identifier& property, const juce::ValueTree& node,
                                  const juce::StringArray& choices);
    StyleChoicePropertyComponent (MagicGUIBuilder& builder, const juce::Identifier& property, const juce::ValueTree& node,
                                  MenuCreator menuCreator);
    ~StyleChoicePropertyComponent() override;

    /** Shows the value in force as the list's text, without notifying. */
    void refresh() override;

    juce::ComboBox& getComboBox() noexcept     { return *comboBox; }

private:
    void buildComboBox();
    void valueChanged (juce::Value& value) override;

    juce::StringArray choices;
    MenuCreator menuCreator;
    juce::Value proxy;
    bool updating = false;
    juce::ComboBox* comboBox = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StyleChoicePropertyComponent)
};

} // namespace vantor
