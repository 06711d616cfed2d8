#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** One property an item reads, as the layout editor lists it: where it is written, its name, the
    kind of editor row it gets, the value shown when the node has none and what fills its choices.
*/
struct SettableProperty
{
    enum Type
    {
        Text = 0,
        Number,
        Colour,
        Toggle,
        Choice,
        Gradient
    };

    juce::ValueTree node;
    juce::Identifier name;
    int type = Text;
    juce::var defaultValue;
    std::function<void (juce::ComboBox&)> menuCreator;
};

} // namespace vantor
