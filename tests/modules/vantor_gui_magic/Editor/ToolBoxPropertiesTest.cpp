// The properties editor inside the tool box window: it shows the selected node, a node the tool box
// is asked to show, and the style of a layout loaded just now.

#include "../EngineFixture.h"

#include <support/TemporaryFolder.h>
#include <vantor_gui_magic/Editor/vantor_PropertiesEditor.h>
#include <vantor_gui_magic/Editor/vantor_ToolBoxWindow.h>
#include <vantor_gui_magic/Core/vantor_Identifiers.h>

namespace
{
    constexpr auto layout = R"(<magic>
        <Styles><Style name="default"><Classes><accent/></Classes></Style></Styles>
        <View id="root"><TestItem id="knob" class="accent"/></View></magic>)";

    // Shares no class name with the first layout, so an entry left over from before the load would
    // show up in the list.
    constexpr auto otherLayout = R"(<magic>
        <Styles><Style name="other"><Classes><loaded/><second/></Classes></Style></Styles>
        <View id="root"><TestItem id="other"/></View></magic>)";

    // Gets the tool box through the builder, as attachToolboxToWindow makes it, instead of
    // constructing one directly. The builder and the parent window come from EngineHarness.
    class ToolBoxPropertiesTest : public ::testing::Test,
                                  public EngineHarness
    {
    protected:
        void SetUp() override
        {
            // The skip leaves SetUp at once and the test body does not run, but TearDown still
            // does, so it must cope with a builder that was never built.
            if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
                GTEST_SKIP() << "needs a display (tools/run-tests.sh starts Xvfb)";

            build (layout, 400, 300);
            parent.setTopLeftPosition (420, 120);
            parent.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            parent.setVisible (true);

            builder->attachToolboxToWindow (parent);

            // The tool box may appear only once messages are dispatched. The wait ends as soon as
            // it exists and gives up after 50 rounds of 10 ms, about half a second.
            for (int i = 0; i < 50 && builder->getToolbox() == nullptr; ++i)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

            // The cast gives null both for a missing tool box and for one of another type, so the
            // assertion covers both.
            toolBox = dynamic_cast<vantor::ToolBoxWindow*> (builder->getToolbox());
            ASSERT_NE (toolBox, nullptr);
            toolBox->setProblemReporter ([] (const juce::String&, const juce::String&) {});
        }

        void TearDown() override
        {
            builder.reset();
        }

        vantor::PropertiesEditor& properties()   { return toolBox->getPropertiesEditor(); }

        // A missing style or class gives an invalid tree, not a crash. Valid trees compare equal
        // only when they refer to the same node, so repeated lookups can be compared.
        juce::ValueTree classNamed (const juce::String& name) const
        {
            return builder->getStylesheet().getCurrentStyle().getChildWithName (vantor::IDs::classes).getChildWithName (name);
        }

        /** The texts of the selector's "Classes" submenu entries with ids. */
        juce::StringArray listedClasses()
        {
            juce::StringArray names;

            // The iterator is told to descend into submenus. Class entries are recognised by ids
            // from classIds up to, but not including, paletteIds.
            for (juce::PopupMenu::MenuItemIterator it (*properties().getSelector().getRootMenu(), true); it.next();)
                if (it.getItem().itemID >= vantor::PropertiesEditor::classIds && it.getItem().itemID < vantor::PropertiesEditor::paletteIds)
                    names.add (it.getItem().text);

            return names;
        }

        const TemporaryFolder config;
        // Must stay below config, whose path it reads while members are initialised in order. It
        // is in place before SetUp builds anything.
        const ScopedEnvironmentVariable xdg { "XDG_CONFIG_HOME", config.getFolder().getFullPathName().toRawUTF8() };
        const TemporaryFolder files;
        vantor::ToolBoxWindow* toolBox = nullptr;
    };
}

TEST_F (ToolBoxPropertiesTest, ShowsTheSelectedNodeAndTheNodesItIsAskedToShow)
{
    EXPECT_EQ (listedClasses(), juce::StringArray { "Class: accent" });

    const auto knob = builder->findGuiItemWithId ("knob")->getConfigNode();
    builder->setSelectedNode (knob);
    EXPECT_EQ (properties().getNodeToEdit(), knob);

    // Showing and selecting are separate: selecting a node also shows it, but showing one must not
    // change the selection.
    toolBox->setNodeToEdit (classNamed ("accent"));
    EXPECT_EQ (properties().getNodeToEdit(), classNamed ("accent"));
    EXPECT_EQ (builder->getSelectedNode(), knob) << "showing a node alone leaves the selection";
}

TEST_F (ToolBoxPropertiesTest, ALoadedLayoutShowsItsOwnStyle)
{
    // Gives the editor a node of the first layout to hold. Without it, the last check could pass
    // although the load cleared nothing.
    builder->setSelectedNode (builder->findGuiItemWithId ("knob")->getConfigNode());

    const auto file = files.getFolder().getChildFile ("other.xml");
    ASSERT_TRUE (file.replaceWithText (otherLayout));
    ASSERT_TRUE (toolBox->loadLayout (file));

    // The comparison includes order, so the classes must be listed as the file has them. The
    // parentheses keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ (listedClasses(), juce::StringArray ({ "Class: loaded", "Class: second" }));
    EXPECT_FALSE (properties().getNodeToEdit().isValid()) << "a node of the replaced layout is not shown";
}
