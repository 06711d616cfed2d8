// element_reference: writes the reference of the layout engine's element types (ELEMENTS.md) from
// the engine's own tables: the builder's element types, the rows the layout editor's properties
// panel shows for every node, a "View" and each type, and the builder's defaults.
//
//     element_reference                 the reference, on the standard output
//     element_reference --write FILE    the reference, into FILE
//     element_reference --check FILE    exit status 1, with how to write it again, when FILE differs

#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>
#include <vantor_gui_magic/Core/vantor_Resources.h>
#include <vantor_gui_magic/Editor/vantor_PropertiesEditor.h>
#include <vantor_gui_magic/Layout/vantor_GuiItem.h>
#include <vantor_gui_magic/State/vantor_MagicGUIState.h>

#include <iostream>

namespace
{

/** A builder whose choice lists say what a choice is instead of naming what this state and this
    build happen to hold (triggers, properties, parameters, embedded images).
*/
class ReferenceBuilder : public vantor::MagicGUIBuilder
{
public:
    using vantor::MagicGUIBuilder::MagicGUIBuilder;

    // Descriptions go in without quotes, while literal choices below get them, which tells the two
    // apart in the table.
    std::function<void (juce::ComboBox&)> createTriggerMenuLambda() override            { return describing ("a trigger's name"); }
    std::function<void (juce::ComboBox&)> createPropertiesMenuLambda() override         { return describing ("a property path"); }
    std::function<void (juce::ComboBox&)> createParameterMenuLambda() override          { return describing ("a parameter id"); }

    // The list of names passed in is ignored, as the description replaces it.
    std::function<void (juce::ComboBox&)> createImageChoicesMenuLambda (juce::StringArray) const override
    {
        return describing (imageChoice);
    }

    std::function<void (juce::ComboBox&)> createChoicesMenuLambda (juce::StringArray choices) const override
    {
        // Image names can also arrive through the general choice list. They are recognised by
        // comparing the whole list, order included, with the embedded resource names.
        if (choices == vantor::Resources::getResourceFileNames())
            return describing (imageChoice);

        // The list is captured by copy because the returned function runs after this call has
        // ended.
        return [choices] (juce::ComboBox& box)
        {
            // Empty choices are skipped, since a ComboBox takes no item without text. Ids follow
            // the number of items so far, so they start at 1 (0 means no selection) and have no
            // gaps: "", "a", "b" gives a the id 1 and b the id 2.
            for (const auto& choice : choices)
                if (choice.isNotEmpty())
                    box.addItem ("\"" + choice + "\"", box.getNumItems() + 1);
        };
    }

private:
    static constexpr const char* imageChoice = "an embedded image's file name";

    static std::function<void (juce::ComboBox&)> describing (const juce::String& description)
    {
        return [description] (juce::ComboBox& box) { box.addItem (description, 1); };
    }
};

// A kind this switch doesn't know is written as Text, so a new kind needs a case here to show
// under its own name.
const char* kindName (int type)
{
    switch (type)
    {
        case vantor::SettableProperty::Number:    return "Number";
        case vantor::SettableProperty::Colour:    return "Colour";
        case vantor::SettableProperty::Toggle:    return "Toggle";
        case vantor::SettableProperty::Choice:    return "Choice";
        case vantor::SettableProperty::Gradient:  return "Gradient";
        case vantor::SettableProperty::Text:
        default:                                  return "Text";
    }
}

// A bare pipe would end a Markdown table cell early, so "a|b" is written as "a\|b".
juce::String cell (const juce::String& text)
{
    return text.replace ("|", "\\|");
}

// Strings are quoted so that an empty string, shown as two quotes, differs from no value, shown as
// an empty cell. Booleans need their own branch because a var's toString gives "1" or "0" for
// them.
juce::String describe (const juce::var& value)
{
    if (value.isVoid())
        return {};

    if (value.isBool())
        return static_cast<bool> (value) ? "true" : "false";

    if (value.isString())
        return "\"" + value.toString() + "\"";

    return value.toString();
}

// Finds the choices by letting the property fill a scratch ComboBox and reading the items back.
// That makes a component, so JUCE's GUI must be initialised by then.
juce::String choicesOf (const vantor::SettableProperty& property)
{
    // A property without a menu takes free input, so its cell stays empty.
    if (! property.menuCreator)
        return {};

    juce::ComboBox box;
    property.menuCreator (box);

    juce::StringArray texts;

    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add (box.getItemText (i));

    // The only lists this state leaves empty are those of the sources the processor's state holds.
    if (texts.isEmpty())
        return "the name of a source in the state";

    return texts.joinIntoString (", ");
}

juce::String table (ReferenceBuilder& builder, const std::vector<vantor::SettableProperty>& properties)
{
    // A heading with no rows under it would be an empty table, so a sentence takes its place.
    if (properties.empty())
        return "No properties of its own.\n";

    juce::String text ("| property | kind | default | values |\n|---|---|---|---|\n");

    for (const auto& property : properties)
    {
        // The property's own default goes first and the builder's is asked for only when that is
        // void; false, 0 and an empty string count as defaults of their own.
        const auto defaultValue = property.defaultValue.isVoid() ? builder.getPropertyDefault (property.name)
                                                                 : property.defaultValue;

        text << "| \"" << cell (property.name.toString()) << "\" | " << kindName (property.type) << " | "
             << cell (describe (defaultValue)) << " | " << cell (choicesOf (property)) << " |\n";
    }

    return text;
}

/** What the item made for a bare node of the type reads: its settable properties, then its colours. */
std::vector<vantor::SettableProperty> typeProperties (ReferenceBuilder& builder, const juce::Identifier& type)
{
    std::vector<vantor::SettableProperty> properties;

    // A type whose factory makes no item gives an empty list, which table() turns into its
    // sentence.
    if (const auto item = builder.createGuiItem (juce::ValueTree (type)))
    {
        properties = item->getSettableProperties();

        // Colours carry no default or menu here, so table() looks their default up in the builder
        // by the colour's name.
        for (const auto& colour : item->getColourNames())
            properties.push_back ({ {}, colour, vantor::SettableProperty::Colour, {}, {} });
    }

    return properties;
}

// Puts together the whole reference as one string, which main prints, writes or compares.
juce::String makeReference()
{
    vantor::MagicGUIState state;
    ReferenceBuilder builder (state);
    // Registration comes before the loop over the factory names, because a type not registered by
    // then gets no section.
    builder.registerJUCELookAndFeels();
    builder.registerJUCEFactories();

    // An invalid node stands in for an element, as these sections describe the rows in general and
    // not the values of one node.
    const juce::ValueTree node;

    juce::String text;
    // This wording is part of the compared text: after a change here, a file written earlier fails
    // --check until it is written again.
    text << "# Element types\n\n"
         << "<!-- Written by element_reference (tests/modules/vantor_gui_magic/Builder/ElementReference.cpp)\n"
         << "     from the engine's own tables; change the items, then write it again. -->\n\n"
         << "The element types a layout may name, with the properties each one reads: the rows the layout\n"
         << "editor's properties panel shows. A kind is the editor's row for it (Text, Number, Colour, Toggle,\n"
         << "Choice, Gradient); a default is what the item takes when neither the node nor the stylesheet\n"
         << "gives the property (empty: nothing is set). Every element also takes \"id\" and \"class\" (style\n"
         << "class names, separated by blanks) and the properties of every element below.\n\n"
         << "## Properties of every element\n\n"
         << "### Decorator\n\n" << table (builder, vantor::PropertiesEditor::getDecoratorProperties (builder, node)) << "\n"
         << "### Place in its container\n\n" << table (builder, vantor::PropertiesEditor::getItemProperties (builder, node));

    for (const auto& type : builder.getFactoryNames())
    {
        auto properties = typeProperties (builder, type);

        // A View's container rows follow its own ones, in the same table.
        if (type == "View")
            for (auto& property : vantor::PropertiesEditor::getContainerProperties (builder, node))
                properties.push_back (std::move (property));

        text << "\n## " << type << "\n\n" << table (builder, properties);
    }

    return text;
}

} // namespace

int main (int argc, char* argv[])
{
    // Must come before makeReference, which creates items and combo boxes, and lasts until main
    // returns.
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto reference = makeReference();
    const juce::String mode = argc > 1 ? argv[1] : "";

    if (mode.isEmpty())
    {
        std::cout << reference;
        return 0;
    }

    // A mode without a file has argc 2 and lands here. Status 2 keeps a wrong call apart from
    // status 1, a differing file or a failed write.
    if (argc != 3 || (mode != "--write" && mode != "--check"))
    {
        std::cerr << "usage: " << argv[0] << " [--write FILE | --check FILE]\n";
        return 2;
    }

    // A relative path is resolved against the working directory; getChildFile returns an absolute
    // one as it is.
    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    // Written as UTF-8 without a byte order mark and with plain newlines on every platform, so
    // that --check finds the same text when it reads the file back.
    if (mode == "--write")
        return file.replaceWithText (reference, false, false, "\n") ? 0 : 1;

    // A missing file loads as an empty string, so it counts as different and gets the same advice.
    if (file.loadFileAsString() == reference)
        return 0;

    std::cerr << file.getFullPathName() << " is not the reference the engine's tables give now. Write it again with\n"
              << "    " << argv[0] << " --write " << file.getFullPathName() << "\n";
    return 1;
}
