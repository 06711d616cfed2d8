/*
 * Checks how the attributes of a Label node reach the label widget, and how edited text travels
 * back to the state and its triggers. A harness builds a layout with one label, and the tests read
 * the widget or change the text, the config node or the bound property and look again. Tests that
 * go through a table of cases make a new harness for each row, so no state or trigger carries over
 * from one case to the next.
 */
#include "../EngineFixture.h"
#include "support/MessagePump.h"

#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Items/vantor_LabelItem.h>

namespace
{
    // Kept apart from the gtest fixture so that it can serve both as its base and as a local
    // object, one for each case of a table.
    struct LabelHarness : public EngineHarness
    {
        LabelHarness()
        {
            // Done in the constructor because the factory has to be known before a layout that
            // contains a Label node is built.
            builder->registerFactory (vantor::IDs::label, &vantor::LabelItem::factory);
        }

        /** Builds a layout holding one label with the attributes given, with the id "l". */
        vantor::CustomLabel& buildLabel (const juce::String& attributes)
        {
            layoutText = "<magic><View display=\"contents\"><Label id=\"l\" " + attributes + "/></View></magic>";
            build (layoutText.toRawUTF8(), 300, 60);
            return label();
        }

        // Looks the widget up by its id on every call instead of keeping a pointer, so a test that
        // has changed the node reads the label the builder holds now.
        vantor::CustomLabel& label()
        {
            auto* widget = dynamic_cast<vantor::CustomLabel*> (builder->findWidgetWithId ("l"));
            EXPECT_NE (widget, nullptr);
            return *widget;
        }

        // Writing a property to this node is how the tests make a finished label apply its
        // settings again.
        juce::ValueTree node()
        {
            return builder->findGuiItemWithId ("l")->getConfigNode();
        }

        /** Types the text into the label's editor and closes it, as a user would. */
        void type (const juce::String& text)
        {
            label().showEditor();
            auto* editor = label().getCurrentTextEditor();
            // ASSERT_NE returns from the function it stands in, so a missing editor ends this
            // helper but not the test that called it.
            ASSERT_NE (editor, nullptr);
            editor->setText (text, false);
            // False means that the editor's content is kept: closing it commits the text to the
            // label, which is what sets off the change being tested.
            label().hideEditor (false);
        }

        juce::String layoutText;
    };

    struct LabelItemTest : public ::testing::Test, public LabelHarness {};
}

TEST_F (LabelItemTest, JustificationComesFromItsName)
{
    // A missing attribute and a name that is not known, such as "middle", both give centredLeft.
    const struct { const char* attributes; int flags; } cases[] =
    {
        { "",                                 juce::Justification::centredLeft },
        { R"(justification="centred")",       juce::Justification::centred },
        { R"(justification="centred-right")", juce::Justification::centredRight },
        { R"(justification="top-left")",      juce::Justification::topLeft },
        { R"(justification="bottom-right")",  juce::Justification::bottomRight },
        { R"(justification="middle")",        juce::Justification::centredLeft },
    };

    for (const auto& c : cases)
    {
        LabelHarness fixture;
        EXPECT_EQ (fixture.buildLabel (c.attributes).getJustificationType().getFlags(), c.flags) << c.attributes;
    }
}

TEST_F (LabelItemTest, TextFontAndColourComeFromTheLayout)
{
    // A colour of 0 means that the case does not check the colour. Without a font size the height
    // is 12, and "inf" falls back to the same 12 instead of reaching the font.
    const struct { const char* attributes; const char* text; float height; juce::uint32 colour; } cases[] =
    {
        { R"(text="1" font-size="18" justification="centred" label-text="FF969696")", "1", 18.0f, 0xff969696 },
        { R"(text="100" label-text="ff1b1d29")",                                      "100", 12.0f, 0xff1b1d29 },
        { R"(text="x" font-size="inf")",                                              "x", 12.0f, 0 },
    };

    for (const auto& c : cases)
    {
        LabelHarness fixture;
        auto& l = fixture.buildLabel (c.attributes);

        EXPECT_EQ (l.getText(), c.text) << c.attributes;
        EXPECT_FLOAT_EQ (l.getFont().getHeight(), c.height) << c.attributes;

        if (c.colour != 0)
        {
            EXPECT_EQ (l.findColour (juce::Label::textColourId).getARGB(), c.colour) << c.attributes;
        }
    }
}

TEST_F (LabelItemTest, EditableMakesASingleClickOpenTheEditor)
{
    // Capitals and a trailing space do not matter, so "YES " counts as true. A label without the
    // attribute cannot be edited.
    const struct { const char* attributes; bool editable; } cases[] =
    {
        { R"(editable="true")",  true },
        { R"(editable="YES ")",  true },
        { R"(editable="1")",     true },
        { R"(editable="false")", false },
        { R"(editable="0")",     false },
        { "",                    false },
    };

    for (const auto& c : cases)
    {
        LabelHarness fixture;
        auto& l = fixture.buildLabel (c.attributes);

        EXPECT_EQ (l.isEditableOnSingleClick(), c.editable) << c.attributes;
        EXPECT_FALSE (l.isEditableOnDoubleClick()) << c.attributes;
    }
}

TEST_F (LabelItemTest, EditorIndentsComeFromEditboxTopleft)
{
    // The value is read as "left, top", and nullptr leaves the attribute out. A single number is
    // not enough and keeps the default of 4, 4. Empty parts are skipped, so ",,6,,8," gives 6 and
    // 8. Text after a number is ignored and text without one counts as 0.
    const struct { const char* topLeft; int left, top; } cases[] =
    {
        { nullptr,     4, 4 },
        { "10, 2",    10, 2 },
        { "10",        4, 4 },
        { ",,6,,8,",   6, 8 },
        { "-3,7",     -3, 7 },
        { "a,b",       0, 0 },
        { "12px,3px", 12, 3 },
    };

    for (const auto& c : cases)
    {
        LabelHarness fixture;
        const juce::String attributes (c.topLeft != nullptr ? juce::String ("editable=\"true\" editbox-topleft=\"") + c.topLeft + "\""
                                                            : juce::String ("editable=\"true\""));
        auto& l = fixture.buildLabel (attributes);
        // The label has a text editor only while it is being edited, so the indents must be read
        // between showEditor and hideEditor.
        l.showEditor();
        auto* editor = l.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr) << attributes;

        EXPECT_EQ (editor->getLeftIndent(), c.left) << attributes;
        EXPECT_EQ (editor->getTopIndent(), c.top) << attributes;
        l.hideEditor (true);
    }
}

TEST_F (LabelItemTest, TypedTextFiresTheTextChangeTrigger)
{
    // A trigger name that nobody registered must not disturb the edit: the label still takes the
    // new text and the count stays at 0.
    const struct { bool registered; int fired; } cases[] = { { true, 1 }, { false, 0 } };

    for (const auto& c : cases)
    {
        LabelHarness fixture;
        int fired = 0;

        if (c.registered)
            fixture.state.addTrigger ("nameChanged", [&fired] { ++fired; });

        fixture.buildLabel (R"(text="old" editable="true" ontext-change="nameChanged")");
        fixture.type ("new");

        EXPECT_EQ (fixture.label().getText(), "new") << c.registered;
        EXPECT_EQ (fired, c.fired) << c.registered;
    }
}

TEST_F (LabelItemTest, ReapplyingTheSameTextNotifiesNobody)
{
    int fired = 0;
    state.addTrigger ("changed", [&fired] { ++fired; });
    buildLabel (R"(text="same" ontext-change="changed")");

    // Changing only the font size makes the item apply its node again, text included. The new
    // height proves that this happened, so the count of 0 is not just a refresh that never ran.
    node().setProperty (vantor::IDs::labelFontSize, 14, nullptr);

    EXPECT_EQ (label().getText(), "same");
    EXPECT_FLOAT_EQ (label().getFont().getHeight(), 14.0f);
    EXPECT_EQ (fired, 0);
}

TEST_F (LabelItemTest, TextFollowsItsStatePropertyBothWays)
{
    // Set before the build, so that the label has a value to start from. The path names a child
    // node and its property: "panel:gain" is the property "gain" of the child "panel".
    state.getPropertyAsValue ("panel:gain") = "42";
    buildLabel (R"(editable="true" value="panel:gain")");
    auto panel = state.getPropertyRoot().getChildWithName ("panel");

    EXPECT_EQ (label().getText(), "42");

    type ("7");
    EXPECT_EQ (panel.getProperty ("gain").toString(), "7");

    panel.setProperty ("gain", "9", nullptr);
    // Typed text is in the property at once, but the way back is given up to two seconds of
    // running messages before the label has to show it.
    EXPECT_TRUE (pumpUntil ([&] { return label().getText() == "9"; }, 2000));
}

TEST_F (LabelItemTest, RefreshingABoundLabelKeepsItsPropertyValue)
{
    state.getPropertyAsValue ("version") = "1.0.3";
    // With both attributes present the bound property wins. The placeholder must not be written
    // over "1.0.3", neither by the build nor by the refresh below.
    buildLabel (R"(text="placeholder" value="version")");

    node().setProperty (vantor::IDs::labelJustification, "centred", nullptr);

    EXPECT_EQ (state.getPropertyRoot().getProperty ("version").toString(), "1.0.3");
    EXPECT_EQ (label().getText(), "1.0.3");
}
