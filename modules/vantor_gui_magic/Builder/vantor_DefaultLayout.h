#pragma once

#include "../State/vantor_MagicGUIState.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The layout given to an audio processor that brings none of its own: the built-in style, a view of
    plot curves for the state's plot sources and one control per parameter, grouped like the
    processor's parameter groups. The trees are built without undo, before a GUI state gets them.
*/
namespace vantor::DefaultLayout
{
    /** A "magic" tree: "Styles" with the built-in style, then the root "View" (id "root") holding the
        plot view (when the state has plot sources) and the parameters view.
    */
    juce::ValueTree createDefaultLayout (const MagicGUIState& state, const juce::AudioProcessorParameterGroup& parameters);

    /** A "View" with one "Plot" per plot source of the state, coloured from a cycle of eight colour
        names; an invalid tree when the state has no plot source.
    */
    juce::ValueTree createPlotView (const MagicGUIState& state);

    /** A "View" of class "parameters nomargin" filled with the whole parameter tree. */
    juce::ValueTree createParametersView (const juce::AudioProcessorParameterGroup& parameters);

    /** Appends to the view one captioned "View" of class "group" per sub-group (filled recursively),
        then one control per parameter of the group: "ComboBox" for a choice, "ToggleButton" for a
        bool, "Slider" for anything else, with the parameter's id when it has one.
    */
    void addParameterGroup (juce::ValueTree& view, const juce::AudioProcessorParameterGroup& group);
}
