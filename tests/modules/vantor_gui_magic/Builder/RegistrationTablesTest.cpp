// Includes the engine through its umbrella header alone, so the header stays complete.
#include <vantor_gui_magic/vantor_gui_magic.h>

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>
#include <vector>

namespace
{

// Each entry names the exact class it must make, so two entries that swap classes are caught.
struct FactoryCase
{
    const char* type;
    // Takes a plain pointer, so the test keeps ownership of the item and may pass null, which the
    // check answers with false.
    std::function<bool (vantor::GuiItem*)> isExpectedItem;
};

// Compares the dynamic type of the item exactly, so an item of a class derived from ItemClass
// fails where a dynamic_cast would pass. The null test has to come first, since typeid on a
// dereferenced null pointer throws std::bad_typeid.
template <typename ItemClass>
std::function<bool (vantor::GuiItem*)> itemIs()
{
    return [] (vantor::GuiItem* item) { return item != nullptr && typeid (*item) == typeid (ItemClass); };
}

struct LookAndFeelCase
{
    const char* name;
    std::function<bool (juce::LookAndFeel*)> isExpectedObject;
};

// Exactness matters here because JUCE's look-and-feels derive from one another: LookAndFeel_V1 is
// a LookAndFeel_V2, so a cast to the base would accept the wrong object.
template <typename LookAndFeelClass>
std::function<bool (juce::LookAndFeel*)> objectIs()
{
    return [] (juce::LookAndFeel* object) { return object != nullptr && typeid (*object) == typeid (LookAndFeelClass); };
}

// A builder with the engine's own tables filled in, together with the state it refers to.
struct RegisteredBuilder
{
    RegisteredBuilder()
    {
        builder.registerJUCELookAndFeels();
        builder.registerJUCEFactories();
    }

    // Declared before the builder, which is constructed from it; members are destroyed in reverse,
    // so the state also outlives the builder.
    vantor::MagicGUIState state;
    vantor::MagicGUIBuilder builder { state };
};

} // namespace

TEST (RegistrationTables, TheEngineRegistersItsOwnElementTypesEachMakingItsItem)
{
    const std::vector<FactoryCase> cases
    {
        { "Slider",              itemIs<vantor::SliderItem>() },
        { "ComboBox",            itemIs<vantor::ComboBoxItem>() },
        { "TextButton",          itemIs<vantor::TextButtonItem>() },
        { "ToggleButton",        itemIs<vantor::ToggleButtonItem>() },
        { "Label",               itemIs<vantor::LabelItem>() },
        { "Plot",                itemIs<vantor::PlotItem>() },
        { "XYDragComponent",     itemIs<vantor::XYDraggerItem>() },
        { "KeyboardComponent",   itemIs<vantor::KeyboardItem>() },
        { "DrumpadComponent",    itemIs<vantor::DrumpadItem>() },
        { "Meter",               itemIs<vantor::LevelMeterItem>() },
        { "MidiLearn",           itemIs<vantor::MidiLearnItem>() },
        { "ListBox",             itemIs<vantor::ListBoxItem>() },
        { "ImageButton",         itemIs<vantor::ImageButtonItem>() },
        { "ProgressBar",         itemIs<vantor::ProgressBarItem>() },
        { "EqComponent",         itemIs<vantor::EqComponentItem>() },
        { "WebBrowserComponent", itemIs<vantor::WebBrowserItem>() },
    };

    RegisteredBuilder registered;
    auto& builder = registered.builder;

    // StringArray equality covers order and count, so an added, missing or moved name fails. The
    // list has 17 names against 16 cases because View is registered too but has no entry in the
    // table.
    EXPECT_EQ (builder.getFactoryNames(),
               juce::StringArray ({ "View", "ComboBox", "DrumpadComponent", "EqComponent", "ImageButton", "KeyboardComponent",
                                    "Label", "ListBox", "Meter", "MidiLearn", "Plot", "ProgressBar", "Slider", "TextButton",
                                    "ToggleButton", "WebBrowserComponent", "XYDragComponent" }));

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.type);
        auto node = juce::ValueTree (testCase.type);
        // A ValueTree is a handle to shared data, so node still refers to the child now under the
        // builder's root; null means no undo manager records the step.
        builder.getGuiRootNode().appendChild (node, nullptr);

        const auto item = builder.createGuiItem (node);
        EXPECT_TRUE (testCase.isExpectedItem (item.get()));
    }

    // An unregistered type yields null rather than a fallback item.
    EXPECT_EQ (builder.createGuiItem (juce::ValueTree ("NoSuchElement")), nullptr);
}

TEST (RegistrationTables, TheElevenNamedLookAndFeelsAreEachBuildersOwn)
{
    const std::vector<LookAndFeelCase> cases
    {
        { "LookAndFeel_V1",                      objectIs<juce::LookAndFeel_V1>() },
        { "LookAndFeel_V2",                      objectIs<vantor::JuceLookAndFeel_V2>() },
        { "LookAndFeel_V3",                      objectIs<vantor::JuceLookAndFeel_V3>() },
        { "LookAndFeel_V4",                      objectIs<vantor::JuceLookAndFeel_V4>() },
        { "VantorWorks",                         objectIs<vantor::LookAndFeel>() },
        { "Skeuomorphic",                        objectIs<vantor::Skeuomorphic>() },
        { "CustomBarLookAndFeel",                objectIs<vantor::CustomBarLookAndFeel>() },
        { "CustomSliderLookAndFeel",             objectIs<vantor::CustomSliderLookAndFeel>() },
        { "CustomProgressLookAndFeel",           objectIs<vantor::CustomProgressLookAndFeel>() },
        { "CustomSliderLookAndFeel_NoForeImage", objectIs<vantor::CustomSliderLookAndFeel_NoForeImage>() },
        { "CustomTextEditor",                    objectIs<vantor::CustomTextEditor>() },
    };

    // Both builders live through the whole loop, so two different addresses prove two separate
    // objects rather than one address used again.
    RegisteredBuilder first;
    RegisteredBuilder second;

    juce::StringArray expectedNames;
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        expectedNames.add (testCase.name);

        auto* object = first.builder.getStylesheet().getLookAndFeel (juce::String (testCase.name));
        EXPECT_TRUE (testCase.isExpectedObject (object));
        EXPECT_NE (object, second.builder.getStylesheet().getLookAndFeel (juce::String (testCase.name)));
    }

    auto registeredNames = first.builder.getStylesheet().getLookAndFeelNames();
    // Only the set of names matters, not the order they are returned in, so both lists are sorted
    // the same way, case-sensitively, before comparing.
    registeredNames.sort (false);
    expectedNames.sort (false);
    EXPECT_EQ (registeredNames, expectedNames);
}
