/*
 * Checks the layout trees that DefaultLayout builds from a state's objects and a parameter group.
 * Each node is flattened into one string holding its type and its properties in order, so an
 * expectation fixes the order of children and properties as well as their values. Parameters come
 * from small helpers and belong to the group they are added to. The tests read value trees only;
 * no builder turns them into components.
 */
#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/State/vantor_MagicGUIState.h>
#include <vantor_gui_magic/Builder/vantor_DefaultLayout.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicResponseSource.h>
#include <vantor_gui_magic/Layout/vantor_Stylesheet.h>

#include <gtest/gtest.h>

#include <vector>

namespace IDs = vantor::IDs;
namespace DefaultLayout = vantor::DefaultLayout;

namespace
{

/** A one-line picture of a node: its type and its properties in order. */
std::string describe (const juce::ValueTree& node)
{
    auto text = node.getType().toString();

    for (int i = 0; i < node.getNumProperties(); ++i)
    {
        // A ValueTree keeps its properties in the order they were first set, so the code under
        // test has to set them in the order the expected strings list them.
        const auto name = node.getPropertyName (i);
        text << " " << name.toString() << "=" << node.getProperty (name).toString();
    }

    return text.toStdString();
}

// Goes one level deep only: a test that cares about grandchildren calls it again on the child.
std::vector<std::string> describeChildren (const juce::ValueTree& node)
{
    std::vector<std::string> lines;

    for (const auto& child : node)
        lines.push_back (describe (child));

    return lines;
}

/** A parameter that carries no id. */
class ParameterWithoutId : public juce::AudioProcessorParameter
{
public:
    // The values are fixed and setValue ignores its argument, since a layout depends on a
    // parameter's kind, name and id, not on its value.
    float getValue() const override                                       { return 0.0f; }
    void setValue (float) override                                        {}
    float getDefaultValue() const override                                { return 0.0f; }
    // Honours the length limit as a real parameter would; "Anonymous" has 9 characters, so a limit
    // of 64 leaves it whole.
    juce::String getName (int maximumLength) const override               { return juce::String ("Anonymous").substring (0, maximumLength); }
    juce::String getLabel() const override                                { return {}; }
    float getValueForText (const juce::String&) const override            { return 0.0f; }
};

// A state object that is no plot source, there to show that sources are picked by type and not
// merely by being in the state.
struct OtherObject : public vantor::MagicGUIState::ObjectBase {};

// Returns a unique_ptr because a parameter group takes ownership of what is added to it. The id
// ends up in the "parameter" property and the name in "caption".
std::unique_ptr<juce::AudioParameterFloat> floatParameter (const char* id, const char* name)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, 0.0f, 1.0f, 0.5f);
}

} // namespace

// The state is not empty here: it holds one object of the wrong type, so a plot view would appear
// if each object counted as a source.
TEST (DefaultLayoutTest, LayoutHoldsTheBuiltInStyleAndARootViewWithoutPlotsWhenThereAreNoSources)
{
    vantor::MagicGUIState state;
    state.addObject ("notAPlot", std::make_unique<OtherObject>());
    juce::AudioProcessorParameterGroup parameters ("root", "Root", "|");
    parameters.addChild (floatParameter ("gain", "Gain"));

    const auto layout = DefaultLayout::createDefaultLayout (state, parameters);

    EXPECT_EQ (describeChildren (layout), (std::vector<std::string> { "Styles", "View id=root" }));

    const auto styles = layout.getChildWithName (IDs::styles);
    ASSERT_EQ (styles.getNumChildren(), 1);
    // isEquivalentTo compares types, properties and children, whereas == on two ValueTrees asks
    // whether both refer to the same node, which two separately made styles never do.
    EXPECT_TRUE (styles.getChild (0).isEquivalentTo (vantor::Stylesheet::createDefaultStyle()));

    const auto root = layout.getChildWithName (IDs::view);
    // "parameters nomargin" is a single class property naming two style classes; a separate
    // property would show its own equals sign.
    EXPECT_EQ (describeChildren (root), (std::vector<std::string> { "View class=parameters nomargin" }));
    EXPECT_EQ (describeChildren (root.getChild (0)), (std::vector<std::string> { "Slider caption=Gain parameter=gain" }));
    // Without sources the answer is an invalid tree, not an empty view, so a caller can test it
    // before adding it.
    EXPECT_FALSE (DefaultLayout::createPlotView (state).isValid());
}

// Ten sources are two more than the colours: source8 gets colour 8 % 8 = 0, orange again, and
// source9 gets blue. The single-digit names sort the same way as they were added, so the test
// holds for either order.
TEST (DefaultLayoutTest, PlotColoursCycleThroughEightNamesForTenSources)
{
    vantor::MagicGUIState state;

    for (int i = 0; i < 10; ++i)
        state.addObject ("source" + juce::String (i), std::make_unique<vantor::MagicResponseSource>());

    // Must be passed over without a plot of its own; the expected list ends at source9.
    state.addObject ("other", std::make_unique<OtherObject>());

    const std::vector<std::string> expected {
        "Plot source=source0 class=transparent plot-color=orange",
        "Plot source=source1 class=transparent plot-color=blue",
        "Plot source=source2 class=transparent plot-color=red",
        "Plot source=source3 class=transparent plot-color=silver",
        "Plot source=source4 class=transparent plot-color=green",
        "Plot source=source5 class=transparent plot-color=cyan",
        "Plot source=source6 class=transparent plot-color=brown",
        "Plot source=source7 class=transparent plot-color=white",
        "Plot source=source8 class=transparent plot-color=orange",
        "Plot source=source9 class=transparent plot-color=blue",
    };

    const auto plotView = DefaultLayout::createPlotView (state);
    EXPECT_EQ (describe (plotView), "View id=plot-view class=plot-view");
    EXPECT_EQ (describeChildren (plotView), expected);

    // A group without parameters still gets its parameter view, which comes after the plot view.
    const juce::AudioProcessorParameterGroup noParameters ("root", "Root", "|");
    // The whole layout is a temporary here, but ValueTree nodes are reference counted, so the view
    // outlives the layout it was taken from.
    const auto root = DefaultLayout::createDefaultLayout (state, noParameters).getChildWithName (IDs::view);
    EXPECT_EQ (describeChildren (root), (std::vector<std::string> { "View id=plot-view class=plot-view",
                                                                    "View class=parameters nomargin" }));
    EXPECT_EQ (root.getChild (0).getNumChildren(), 10);
}

// Parameters and groups are added alternately as A, First, B, Second, C and must come out as
// First, Second, A, B, C, each kind keeping its own order.
TEST (DefaultLayoutTest, SubGroupsComeBeforeTheGroupsParameters)
{
    // Groups are filled before they are moved into their parent, since the pointer is null after
    // the move.
    auto inner = std::make_unique<juce::AudioProcessorParameterGroup> ("inner", "Inner", "|");
    inner->addChild (floatParameter ("depth", "Depth"));

    auto first = std::make_unique<juce::AudioProcessorParameterGroup> ("first", "First", "|");
    // Rate goes in ahead of the inner group on purpose: the nested view has to reorder them too,
    // giving Inner and then Rate.
    first->addChild (floatParameter ("rate", "Rate"), std::move (inner));

    auto second = std::make_unique<juce::AudioProcessorParameterGroup> ("second", "Second", "|");

    juce::AudioProcessorParameterGroup parameters ("root", "Root", "|");
    parameters.addChild (floatParameter ("a", "A"),
                         std::move (first),
                         floatParameter ("b", "B"),
                         std::move (second),
                         floatParameter ("c", "C"));

    const auto view = DefaultLayout::createParametersView (parameters);

    // The outermost group's name "Root" is not shown: only nested groups become views with a
    // caption and the class "group".
    EXPECT_EQ (describe (view), "View class=parameters nomargin");
    EXPECT_EQ (describeChildren (view), (std::vector<std::string> {
        "View caption=First class=group",
        "View caption=Second class=group",
        "Slider caption=A parameter=a",
        "Slider caption=B parameter=b",
        "Slider caption=C parameter=c" }));
    EXPECT_EQ (describeChildren (view.getChild (0)), (std::vector<std::string> {
        "View caption=Inner class=group",
        "Slider caption=Rate parameter=rate" }));
    EXPECT_EQ (describeChildren (view.getChild (0).getChild (0)), (std::vector<std::string> { "Slider caption=Depth parameter=depth" }));
    // An empty nested group keeps its captioned view, just without children.
    EXPECT_EQ (view.getChild (1).getNumChildren(), 0);
}

// Adds one parameter of each kind to a single group. Float and integer parameters both become
// sliders, and so does the one of no known kind, which lacks the "parameter" property because it
// has no id to give.
TEST (DefaultLayoutTest, EachParameterKindGetsItsControl)
{
    // Longer than the 64 characters a caption may have: the expected caption is cut to 64 while
    // the id stays whole.
    const auto longName = juce::String::repeatedString ("n", 70);

    juce::AudioProcessorParameterGroup parameters ("root", "Root", "|");
    parameters.addChild (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "on", 1 }, "On", false),
                         std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "mode", 1 }, "Mode", juce::StringArray { "x", "y" }, 0),
                         floatParameter ("level", "Level"),
                         std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "steps", 1 }, "Steps", 0, 10, 5),
                         std::make_unique<ParameterWithoutId>(),
                         floatParameter ("long", longName.toRawUTF8()));

    juce::ValueTree view (IDs::view);
    DefaultLayout::addParameterGroup (view, parameters);

    EXPECT_EQ (describeChildren (view), (std::vector<std::string> {
        "ToggleButton caption=On parameter=on",
        "ComboBox caption=Mode parameter=mode",
        "Slider caption=Level parameter=level",
        "Slider caption=Steps parameter=steps",
        "Slider caption=Anonymous",
        "Slider caption=" + juce::String::repeatedString ("n", 64).toStdString() + " parameter=long" }));
}

TEST (DefaultLayoutTest, EmptyGroupAddsNothing)
{
    const juce::AudioProcessorParameterGroup parameters ("root", "Root", "|");
    // The view starts with a property of its own, so the test also notices if an empty group
    // changes the view it is given.
    juce::ValueTree view (IDs::view, { { IDs::id, "kept" } });

    DefaultLayout::addParameterGroup (view, parameters);

    EXPECT_EQ (describe (view), "View id=kept");
    EXPECT_EQ (view.getNumChildren(), 0);
}
