/*
 * Checks how text button and combo box items turn their attributes into widget state, and what
 * clicks and repeated updates do to it. The tests build a layout through the button harness, fetch
 * the widgets by id and compare toggle states or lists of items. Triggers and parameters that a
 * test adds go into the state before the layout that names them is built. The contents of a combo
 * box are compared as one string, which covers ids, texts and order at once.
 */
#include "ButtonItemHarness.h"

#include <vantor_gui_magic/Core/vantor_Identifiers.h>

namespace
{
    /** The items of the combo box as "id:text" pieces joined by blanks. */
    juce::String itemsOf (const juce::ComboBox& comboBox)
    {
        juce::StringArray items;

        for (int i = 0; i < comboBox.getNumItems(); ++i)
            items.add (juce::String (comboBox.getItemId (i)) + ":" + comboBox.getItemText (i));

        return items.joinIntoString (" ");
    }

    // Null leaves the attribute out, while an empty string writes it with an empty value; the
    // combo box table uses both. The trailing blank keeps neighbouring attributes apart.
    juce::String attribute (const char* name, const char* value)
    {
        return value != nullptr ? juce::String (name) + "=\"" + value + "\" " : juce::String();
    }
}

TEST_F (ButtonItemFixture, TextButtonTogglesOnlyInARadioGroupOrWithAParameter)
{
    // Zero and negative groups count as no group. A parameter makes the button toggle even when
    // the state has none with that id.
    const struct { const char* attributes; bool toggles; } cases[] = {
        { "",                                false },
        { R"(button-radio-group="0")",       false },
        { R"(button-radio-group="-2")",      false },
        { R"(button-radio-group="1")",       true },
        { R"(parameter="unknown")",          true },
    };

    for (const auto& c : cases)
    {
        ButtonItemHarness harness;
        harness.build ((juce::String (R"(<magic><View><TextButton id="t" text="Apply" )") + c.attributes + "/></View></magic>").toRawUTF8());

        auto* button = harness.widget<juce::TextButton> ("t");
        ASSERT_NE (button, nullptr) << c.attributes;
        EXPECT_EQ (button->getButtonText(), "Apply");
        EXPECT_EQ (button->getClickingTogglesState(), c.toggles) << c.attributes;

        // The button starts off, so one click leaves it on exactly when it toggles.
        click (*button);
        EXPECT_EQ (button->getToggleState(), c.toggles) << c.attributes;
    }
}

TEST_F (ButtonItemFixture, TextButtonRadioMemberStaysOnWhenClickedAgain)
{
    int calls = 0;
    state.addTrigger ("chosen", [&calls] { ++calls; });
    // x sits in a View of its own, so the two buttons have different parents. JUCE's own radio
    // groups reach only siblings, so this layout needs the group to work across parents.
    build (R"(<magic><View>
                <View><TextButton id="x" button-radio-group="1" onClick="chosen"/></View>
                <TextButton id="y" button-radio-group="1" onClick="chosen"/>
              </View></magic>)");

    auto* x = widget<juce::Button> ("x");
    auto* y = widget<juce::Button> ("y");
    ASSERT_NE (x, nullptr);
    ASSERT_NE (y, nullptr);

    // The second click on y is the telling one: a plain toggle would switch it off and leave the
    // group with nothing chosen.
    const struct { juce::Button* clicked; bool xOn, yOn; } steps[] = {
        { x, true,  false },
        { y, false, true },
        { y, false, true },
        { x, true,  false },
    };

    for (size_t i = 0; i < std::size (steps); ++i)
    {
        click (*steps[i].clicked);
        EXPECT_EQ (x->getToggleState(), steps[i].xOn) << "step " << i;
        EXPECT_EQ (y->getToggleState(), steps[i].yOn) << "step " << i;
    }

    EXPECT_EQ (calls, 4) << "every click fires the trigger, also one that changes nothing";
}

// Every piece uses up an id, but an empty one adds no item: "a||b" gives 1 and 3, and the next
// update goes on at 4. The text selects only an item that is already in the box, so "two" selects
// nothing on the first update and id 2, the earlier of two matches, on the second.
TEST_F (ButtonItemFixture, ComboBoxAppendsItsItemTextOnEveryUpdate)
{
    const struct
    {
        const char* itemText;
        const char* text;
        const char* itemsFirst;
        int selectedFirst;
        const char* itemsSecond;
        int selectedSecond;
    } cases[] = {
        { "one|two|three", nullptr, "1:one 2:two 3:three", 0, "1:one 2:two 3:three 4:one 5:two 6:three", 0 },
        { "one|two|three", "two",   "1:one 2:two 3:three", 0, "1:one 2:two 3:three 4:one 5:two 6:three", 2 },
        { "one|two|three", "four",  "1:one 2:two 3:three", 0, "1:one 2:two 3:three 4:one 5:two 6:three", 0 },
        { "a||b",          nullptr, "1:a 3:b",             0, "1:a 3:b 4:a 6:b",                         0 },
        { "a|",            nullptr, "1:a",                 0, "1:a 3:a",                                 0 },
        { "",              nullptr, "",                    0, "",                                        0 },
        { nullptr,         "free",  "",                    0, "",                                        0 },
    };

    for (const auto& c : cases)
    {
        ButtonItemHarness harness;
        harness.build (("<magic><View><ComboBox id=\"c\" " + attribute ("item-text", c.itemText) + attribute ("text", c.text)
                        + "/></View></magic>").toRawUTF8());

        auto* comboBox = harness.widget<juce::ComboBox> ("c");
        ASSERT_NE (comboBox, nullptr);
        const auto name = juce::String (c.itemText != nullptr ? c.itemText : "(none)") + " / " + (c.text != nullptr ? c.text : "(none)");

        EXPECT_EQ (itemsOf (*comboBox), c.itemsFirst) << name;
        EXPECT_EQ (comboBox->getSelectedId(), c.selectedFirst) << name;
        EXPECT_EQ (comboBox->getText(), juce::String (c.text != nullptr ? c.text : "")) << name << ": the text is shown";

        // The box is read again through the same pointer, so the widget has to survive the update.
        harness.builder->findGuiItemWithId ("c")->updateInternal();
        EXPECT_EQ (itemsOf (*comboBox), c.itemsSecond) << name;
        EXPECT_EQ (comboBox->getSelectedId(), c.selectedSecond) << name;
    }
}

TEST_F (ButtonItemFixture, ComboBoxItemIdsStayUniqueWithAParameterAndItemText)
{
    state.addParameter (std::make_unique<juce::AudioParameterChoice> ("mode", "Mode", juce::StringArray { "auto", "manual" }, 0));

    // The parameter's two choices take the ids 1 and 2, and the item text goes on at 3. With an
    // unknown parameter there are no choices, and the item text starts at 1.
    const struct { const char* parameter; const char* items; } cases[] = {
        { "mode",    "1:auto 2:manual 3:x 4:y" },
        { "unknown", "1:x 2:y" },
    };

    for (const auto& c : cases)
    {
        build (("<magic><View><ComboBox id=\"c\" item-text=\"x|y\" " + attribute ("parameter", c.parameter) + "/></View></magic>").toRawUTF8());

        // Fetched again in each round, because the build above made a new layout.
        auto* comboBox = widget<juce::ComboBox> ("c");
        ASSERT_NE (comboBox, nullptr);
        EXPECT_EQ (itemsOf (*comboBox), c.items) << c.parameter;

        if (juce::String (c.parameter) == "mode")
        {
            // The parameter refills the box on every update, so the items do not pile up.
            builder->findGuiItemWithId ("c")->updateInternal();
            EXPECT_EQ (itemsOf (*comboBox), c.items) << c.parameter << ", second update";
        }
    }
}
