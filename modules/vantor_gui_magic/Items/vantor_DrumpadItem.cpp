/*
 * Places a pad grid that plays into the GUI state's keyboard state, and sets its size and root
 * note from style properties. The constructor binds the keyboard state and the colour names once;
 * update() can run again whenever the style changes.
 */
#include "vantor_DrumpadItem.h"

#include "../Core/vantor_Identifiers.h"
#include "../Layout/vantor_LayoutContext.h"
#include "../Layout/vantor_Stylesheet.h"
#include "../State/vantor_MagicGUIState.h"
#include "../Core/vantor_TextHelpers.h"

namespace vantor
{

namespace
{
    // Serves both as the size for an unset dimension and as the fallback handed to
    // limitedNumber().
    constexpr int defaultGridSize = 3;

    /** A grid dimension from the style: unset reads as 3, anything else is kept within the grid's limits. */
    int gridSizeFrom (const juce::var& value)
    {
        // Unset is handled first, so that a missing property is not taken for a number.
        if (value.isVoid())
            return defaultGridSize;

        return (int) limitedNumber (value, 1.0, (double) MidiDrumpadComponent::maxGridSize, defaultGridSize);
    }
}

std::unique_ptr<GuiItem> DrumpadItem::factory (LayoutContext& builder, const juce::ValueTree& node)
{
    return std::make_unique<DrumpadItem> (builder, node);
}

DrumpadItem::DrumpadItem (LayoutContext& builder, const juce::ValueTree& node)
    : GuiItem (builder, node),
      drumpad (getMagicState().getKeyboardState())
{
    setColourTranslation ({
        { "drumpad-background",   MidiDrumpadComponent::background },
        { "drumpad-fill",         MidiDrumpadComponent::padFill },
        { "drumpad-outline",      MidiDrumpadComponent::padOutline },
        { "drumpad-down-fill",    MidiDrumpadComponent::padDownFill },
        { "drumpad-down-outline", MidiDrumpadComponent::padDownOutline },
        { "drumpad-touch",        MidiDrumpadComponent::touch }
    });

    addAndMakeVisible (drumpad);
}

void DrumpadItem::update()
{
    // Both dimensions are set on every update, so removing a property brings its dimension back to
    // 3.
    drumpad.setGridSize (gridSizeFrom (getProperty (IDs::padRows)), gridSizeFrom (getProperty (IDs::padColumns)));

    const auto rootNote = getProperty (IDs::padRootNote);

    // The bounds are the MIDI note range, and the fallback is the note already in use.
    if (! rootNote.isVoid())
        drumpad.setRootNote ((int) limitedNumber (rootNote, 0.0, 127.0, drumpad.getRootNote()));
}

std::vector<SettableProperty> DrumpadItem::getSettableProperties() const
{
    // These are the same three properties that update() reads.
    return {
        { configNode, IDs::padColumns,  SettableProperty::Number, 3,  {} },
        { configNode, IDs::padRows,     SettableProperty::Number, 3,  {} },
        { configNode, IDs::padRootNote, SettableProperty::Number, 64, {} }
    };
}

} // namespace vantor
