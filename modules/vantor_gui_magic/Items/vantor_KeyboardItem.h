#pragma once

#include "../Layout/vantor_GuiItem.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace vantor
{

/** The "KeyboardComponent" element: a piano keyboard playing into the GUI state's keyboard state,
    with its key width ("key-width", 50 when unset) and "orientation" ("vertical-left",
    "vertical-right", else horizontal) from the stylesheet.
*/
class KeyboardItem : public GuiItem
{
public:
    /** The item for a "KeyboardComponent" node. */
    static std::unique_ptr<GuiItem> factory (LayoutContext& builder, const juce::ValueTree& node);

    /** A horizontal keyboard on the state's keyboard state, and the colour names it answers to. */
    KeyboardItem (LayoutContext& builder, const juce::ValueTree& node);

    /** Applies key width and orientation, each only when it changed. */
    void update() override;

    juce::Component* getWrappedComponent() override     { return &keyboard; }

private:
    juce::MidiKeyboardComponent keyboard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardItem)
};

} // namespace vantor
