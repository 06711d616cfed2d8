/*
 * Builds a GUI layout as a ValueTree from what a processor offers: a styles section, a view with
 * one plot per plot source, and nested views that mirror the parameter groups. createDefaultLayout
 * assembles these parts, and addParameterGroup recurses through the groups. The trees are newly
 * made, so their edits pass a null undo manager.
 */
#include "vantor_DefaultLayout.h"

#include "../Visualisers/vantor_MagicPlotSource.h"
#include "../Layout/vantor_Stylesheet.h"
#include "../Core/vantor_Identifiers.h"

namespace vantor::DefaultLayout
{

namespace
{
    // The plot item's curve colour.
    const juce::Identifier plotColour { "plot-color" };

    // A parameter's caption is cut to this many characters.
    constexpr int maximumCaptionLength = 64;

    // Tests the parameter's class; whatever is neither a choice nor a bool gets a slider, integer
    // parameters included.
    const juce::Identifier& getControlType (const juce::AudioProcessorParameter& parameter)
    {
        if (dynamic_cast<const juce::AudioParameterChoice*> (&parameter) != nullptr)
            return IDs::comboBox;

        if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
            return IDs::toggleButton;

        return IDs::slider;
    }
}

juce::ValueTree createDefaultLayout (const MagicGUIState& state, const juce::AudioProcessorParameterGroup& parameters)
{
    juce::ValueTree styles (IDs::styles);
    styles.appendChild (Stylesheet::createDefaultStyle(), nullptr);

    juce::ValueTree magic (IDs::magic);
    magic.appendChild (styles, nullptr);

    juce::ValueTree rootView (IDs::view, { { IDs::id, IDs::root } });

    // Invalid when the state has no plot source, and the view is then left out of the root.
    const auto plotView = createPlotView (state);

    if (plotView.isValid())
        rootView.appendChild (plotView, nullptr);

    rootView.appendChild (createParametersView (parameters), nullptr);
    magic.appendChild (rootView, nullptr);
    return magic;
}

juce::ValueTree createPlotView (const MagicGUIState& state)
{
    const auto sources = state.getObjectIDsByType<MagicPlotSource>();

    if (sources.isEmpty())
        return {};

    static const juce::StringArray colours { "orange", "blue", "red", "silver", "green", "cyan", "brown", "white" };

    const auto plotViewName = Stylesheet::plotViewClass.toString();
    juce::ValueTree plotView (IDs::view, { { IDs::id, plotViewName }, { IDs::className, plotViewName } });
    int colourIndex = 0;

    for (const auto& source : sources)
    {
        plotView.appendChild (juce::ValueTree (IDs::plot, { { IDs::source, source },
                                                            { IDs::className, Stylesheet::transparentClass.toString() },
                                                            { plotColour, colours[colourIndex] } }),
                              nullptr);
        // Wraps round after the last colour: with 8 colours, the ninth source is orange again.
        colourIndex = (colourIndex + 1) % colours.size();
    }

    return plotView;
}

juce::ValueTree createParametersView (const juce::AudioProcessorParameterGroup& parameters)
{
    // The property holds two class names separated by a space.
    juce::ValueTree view (IDs::view, { { IDs::className, "parameters " + Stylesheet::noMarginClass.toString() } });
    addParameterGroup (view, parameters);
    return view;
}

void addParameterGroup (juce::ValueTree& view, const juce::AudioProcessorParameterGroup& group)
{
    // Passing false gives the direct subgroups alone. Deeper ones come from the recursion, so each
    // group keeps its own captioned view, placed before the parameters of the group around it.
    for (const auto* subGroup : group.getSubgroups (false))
    {
        juce::ValueTree groupView (IDs::view, { { IDs::caption, subGroup->getName() },
                                                { IDs::className, Stylesheet::groupClass.toString() } });
        addParameterGroup (groupView, *subGroup);
        view.appendChild (groupView, nullptr);
    }

    // Not recursive here either, or the parameters of subgroups would appear a second time.
    for (const auto* parameter : group.getParameters (false))
    {
        juce::ValueTree control (getControlType (*parameter),
                                 { { IDs::caption, parameter->getName (maximumCaptionLength) } });

        // A parameter without an ID still gets a captioned control, but no property that names its
        // parameter.
        if (const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (parameter))
            control.setProperty (IDs::parameter, withId->paramID, nullptr);

        view.appendChild (control, nullptr);
    }
}

} // namespace vantor::DefaultLayout
