// The properties editor's "New style class" dialog, a window of its own on the display: the typed
// name as it is stored, an existing class reused, names a layout file could not hold refused.

#include "../EngineFixture.h"

#include <vantor_gui_magic/Editor/vantor_PropertiesEditor.h>
#include <vantor_gui_magic/Core/vantor_Identifiers.h>

using vantor::PropertiesEditor;

namespace
{
    constexpr auto layout = R"(<magic>
        <Styles><Style name="default"><Classes><accent/><outer/></Classes><Palettes><default/></Palettes></Style></Styles>
        <View id="root"><TestItem id="knob"/></View></magic>)";

    void settle()
    {
        for (int i = 0; i < 5; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    struct DialogFixture : public EngineFixture
    {
        DialogFixture()
        {
            build (layout, 300, 200);
            editor.onRefusal = [this] (const juce::String& reason) { refusals.add (reason); };
            editor.setSize (280, 600);
            editor.setStyle (builder->getStylesheet().getCurrentStyle());
            editor.setNodeToEdit (builder->findGuiItemWithId ("knob")->getConfigNode());
        }

        juce::ValueTree classes()   { return builder->getStylesheet().getCurrentStyle().getChildWithName (vantor::IDs::classes); }

        /** Opens the dialog, types the name and presses the button with that result. */
        void answer (const juce::String& typed, int result)
        {
            editor.showNewClassDialog();
            auto* dialog = editor.getNewClassDialog();
            ASSERT_NE (dialog, nullptr);
            ASSERT_NE (dialog->getTextEditor ("styleClass"), nullptr);
            EXPECT_EQ (dialog->getTextEditorContents ("styleClass"), "class");
            EXPECT_TRUE (dialog->isCurrentlyModal());

            dialog->getTextEditor ("styleClass")->setText (typed);
            dialog->exitModalState (result);
            settle();
            EXPECT_EQ (editor.getNewClassDialog(), nullptr) << "the dialog goes once answered";
        }

        PropertiesEditor editor { *builder };
        juce::StringArray refusals;
    };
}

TEST_F (DialogFixture, ANewClassIsStoredWithItsMarksReplacedAndOpened)
{
    answer ("my.class name", 1);

    const auto created = classes().getChildWithName ("my-class_name");
    ASSERT_TRUE (created.isValid());
    EXPECT_EQ (classes().getNumChildren(), 3);
    EXPECT_EQ (editor.getNodeToEdit(), created);
    EXPECT_EQ (editor.getSelector().getText(), "Class: my-class_name");
    EXPECT_TRUE (refusals.isEmpty());
}

TEST_F (DialogFixture, AnExistingClassIsOpenedAndNothingIsAdded)
{
    answer ("outer", 1);

    EXPECT_EQ (classes().getNumChildren(), 2);
    EXPECT_EQ (editor.getNodeToEdit(), classes().getChildWithName ("outer"));
}

TEST_F (DialogFixture, CancellingOrANameALayoutCouldNotHoldAddsNothing)
{
    const auto knob = editor.getNodeToEdit();

    answer ("kept", 0);
    EXPECT_TRUE (refusals.isEmpty());

    for (const auto* typed : { "", "1st", "a<b", "a/b", "say\"hi\"" })
    {
        SCOPED_TRACE (typed);
        refusals.clear();
        answer (typed, 1);
        EXPECT_EQ (refusals.size(), 1);
    }

    EXPECT_EQ (classes().getNumChildren(), 2);
    EXPECT_EQ (editor.getNodeToEdit(), knob);
}

// Choosing "New Class..." puts its text in the selector (JUCE's combo box shows the chosen item);
// when no class comes of it, the selector shows again what the panel shows.
TEST_F (DialogFixture, WithoutANewClassTheSelectorShowsTheEditedNodeAgain)
{
    const auto style = builder->getStylesheet().getCurrentStyle();
    const struct
    {
        const char* what;
        juce::ValueTree node;
        const char* typed;
        int result;
        juce::String selectorText;
    } cases[] = {
        { "layout node, cancelled", editor.getNodeToEdit(), "kept", 0, "Editing node" },
        { "class, cancelled", classes().getChild (0), "kept", 0, "Class: accent" },
        { "class, name refused", classes().getChild (0), "1st", 1, "Class: accent" },
        { "palette, cancelled", style.getChildWithName (vantor::IDs::palettes).getChild (0), "kept", 0, "Palette: default" },
        { "nothing, cancelled", {}, "kept", 0, "Nothing selected" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        editor.setNodeToEdit (c.node);

        if (c.node.hasType ("default"))
            editor.getSelector().setSelectedId (PropertiesEditor::paletteIds, juce::dontSendNotification);

        settle();

        // What the combo box does with the chosen action item (JUCE gives such items the id -1).
        editor.getSelector().setSelectedId (-1, juce::sendNotificationSync);
        ASSERT_EQ (editor.getSelector().getText(), "New Class...");

        answer (c.typed, c.result);
        EXPECT_EQ (editor.getSelector().getText(), c.selectorText);
        EXPECT_EQ (editor.getNodeToEdit(), c.node);
        EXPECT_EQ (classes().getNumChildren(), 2);
    }
}
