// The tool box window on the desktop beside an edited window: its settings, docking, key commands,
// loading and saving. Each test keeps the editor's settings in a folder of its own. Needs a display
// (tools/run-tests.sh starts Xvfb).

#include "../EngineFixture.h"

#include <support/TemporaryFolder.h>
#include <vantor_gui_magic/Editor/vantor_FileBrowserDialog.h>
#include <vantor_gui_magic/Editor/vantor_LayoutFile.h>
#include <vantor_gui_magic/Editor/vantor_ToolBoxWindow.h>
#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Core/vantor_LayoutText.h>

#include <cstdlib>
#include <optional>

#include <sys/stat.h>

using vantor::ToolBox;
using vantor::ToolBoxWindow;
using vantor::LayoutFile;

namespace
{
    /** Keeps the lines written to JUCE's logger while it lives. */
    class CapturedLog : public juce::Logger
    {
    public:
        // JUCE's logger is one global pointer and does not own the object, so the destructor has
        // to take it out again before the lines are gone. It sets null and does not bring back a
        // logger that was set before.
        CapturedLog()           { juce::Logger::setCurrentLogger (this); }
        ~CapturedLog() override { juce::Logger::setCurrentLogger (nullptr); }

        juce::StringArray lines;

    private:
        void logMessage (const juce::String& message) override     { lines.add (message); }
    };

    // The tests rely on these ids and their order: childIds ("root") starts as "a box c". "box" is
    // a View that holds a node, "a" and "c" are not Views, and there is no stylesheet.
    constexpr auto layout = R"(<magic><View id="root">
            <TestItem id="a"/>
            <View id="box"><TestItem id="inner"/></View>
            <TestItem id="c"/>
        </View></magic>)";

    const juce::Rectangle<int> editedWindowBounds { 400, 100, 500, 400 };

    // Runs the message loop, so that timers and posted callbacks are delivered. Without it,
    // nothing that happens later in the tool box would happen in a test.
    void dispatchFor (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    /** A built layout in an edited window on the desktop, the editor's settings in a folder of the
        test's own, and a tool box made on demand.
    */
    class ToolBoxWindowTest : public ::testing::Test,
                              public EngineHarness
    {
    protected:
        void SetUp() override
        {
            // A skip in SetUp keeps the test body from running, but TearDown still runs. It then
            // finds both pointers empty, which reset() allows.
            if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
                GTEST_SKIP() << "needs a display (tools/run-tests.sh starts Xvfb)";

            build (layout, editedWindowBounds.getWidth(), editedWindowBounds.getHeight());
            parent.setTopLeftPosition (editedWindowBounds.getPosition());
            // The window needs a place on the desktop before a tool box is made, because docking
            // is worked out from its screen bounds.
            parent.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            parent.setVisible (true);
        }

        void TearDown() override
        {
            // The tool box was given a reference to the builder and uses it while closing, so it
            // has to go first.
            toolBox.reset();
            builder.reset();
        }

        /** Where the tool box docks beside the edited window, on its display. */
        juce::Rectangle<int> dockedBeside (ToolBox::DockingPosition position)
        {
            // The expected place follows from where the window really stands, not from the bounds
            // that were asked for. If no display is found, an empty rectangle is passed, which
            // dockedBounds takes as no limit.
            const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (parent.getScreenBounds());
            return ToolBox::dockedBounds (parent.getScreenBounds(), position, display != nullptr ? display->userArea : juce::Rectangle<int>());
        }

        // Makes a tool box whose reports and questions end up in lists instead of alerts. An
        // earlier tool box would be destroyed only after the new one was made, so tests that open
        // several reset the old one first.
        ToolBoxWindow& open()
        {
            toolBox = std::make_unique<ToolBoxWindow> (parent, *builder);
            toolBox->setProblemReporter ([this] (const juce::String& title, const juce::String& message)
            {
                reports.add (title + ": " + message);
            });
            // The answer is given at once, inside the call that asks, so settleUnsavedEdits has
            // finished when it returns. nextAnswer is read at the moment of asking, so a test can
            // set it after opening the tool box.
            toolBox->setQuestionAsker ([this] (const juce::String& title, const juce::String& message,
                                               std::function<void (vantor::UnsavedEdits::Answer)> answer)
            {
                questions.add (title + ": " + message);
                answer (nextAnswer);
            });
            // Steps recorded while the layout was built and the tool box was made do not count:
            // from here on, canUndo() tells whether the test itself has edited something.
            builder->getUndoManager().clearUndoHistory();
            return *toolBox;
        }

        /** An edit of the user's: the node "c" deleted with the Delete key. */
        void deleteNodeC()
        {
            // The key acts on the builder's selection, so the node has to be selected first. Needs
            // an open tool box. The deletion is an undoable step and leaves unsaved edits behind.
            builder->setSelectedNode (node ("c"));
            toolBox->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
        }

        /** Writes settings the way the editor stores them, before any tool box reads them. */
        void storeSettings (std::optional<const char*> position, std::optional<const char*> alwaysOnTop) const
        {
            vantor::EditorSettings settings (vantor::EditorSettings::getDefaultFile(), vantor::EditorSettings::getOptions());
            // Drops what an earlier row stored, so that a text left out here is really missing
            // from the file.
            settings.clear();

            if (position)
                settings.setValue (ToolBox::positionKey, juce::String (*position));

            if (alwaysOnTop)
                settings.setValue (ToolBox::alwaysOnTopKey, juce::String (*alwaysOnTop));

            // The file has to be written now, as the tool box reads it through settings of its
            // own. A failing ASSERT leaves this helper and marks the test as failed, but the
            // calling test goes on.
            ASSERT_TRUE (settings.saveIfNeeded());
        }

        // Gives an invalid tree when no item has the id. Tests use that to see that a node is
        // gone.
        juce::ValueTree node (const juce::String& id) const
        {
            auto* item = builder->findGuiItemWithId (id);
            return item != nullptr ? item->getConfigNode() : juce::ValueTree();
        }

        // Takes in the View alone and not the stylesheet beside it, so a comparison before and
        // after is about the nodes the user edits.
        juce::String layoutText()
        {
            return state.getGuiTree().getChildWithName (vantor::IDs::view).toXmlString();
        }

        // Lists the direct children in order, with the type in place of a missing id. The result
        // is empty for a node without children and also for an id that is not found.
        juce::String childIds (const juce::String& parentId) const
        {
            juce::StringArray ids;

            for (const auto& child : node (parentId))
                ids.add (child.getProperty (vantor::IDs::id, child.getType().toString()).toString());

            return ids.joinIntoString (" ");
        }

        // The command modifier is Ctrl on Linux and Windows and Cmd on macOS. The text character
        // is 0, so the key code alone has to identify the key.
        static juce::KeyPress command (int keyCode, bool shift = false)
        {
            return { keyCode, juce::ModifierKeys (juce::ModifierKeys::commandModifier | (shift ? juce::ModifierKeys::shiftModifier : 0)), 0 };
        }

        const TemporaryFolder config;
        // Declared after the folder because it is initialised with the folder's path. It has to be
        // set before any settings file is looked up, or the tests would read and write the user's
        // own settings.
        const ScopedEnvironmentVariable xdg { "XDG_CONFIG_HOME", config.getFolder().getFullPathName().toRawUTF8() };
        const TemporaryFolder files;
        std::unique_ptr<ToolBoxWindow> toolBox;
        juce::StringArray reports, questions;
        // Cancelling leaves the edits and the layout as they are, so a question that a test did
        // not expect changes nothing.
        vantor::UnsavedEdits::Answer nextAnswer = vantor::UnsavedEdits::Answer::cancel;
    };
}

TEST_F (ToolBoxWindowTest, AttachingMakesTheWindowStartingAtTheStatesLayoutLocation)
{
    // The location given is a folder, so the tool box has to choose the file names inside it:
    // magic.xml, and magic.sav.xml for the autosave.
    state.setLayoutFileLocation (files.getFolder().getFullPathName());
    builder->attachToolboxToWindow (parent);

    // The tool box is made later, from the message loop. This waits up to 50 * 10 ms and stops as
    // soon as it is there.
    for (int i = 0; i < 50 && builder->getToolbox() == nullptr; ++i)
        dispatchFor (10);

    auto* attached = dynamic_cast<ToolBoxWindow*> (builder->getToolbox());
    ASSERT_NE (attached, nullptr);
    EXPECT_TRUE (attached->isOnDesktop());
    EXPECT_EQ (attached->getName(), "vantor GUI magic");
    EXPECT_EQ (attached->getSession().getLastLocation(), files.getFolder().getChildFile ("magic.xml"));
    EXPECT_EQ (attached->getSession().getAutoSaveFile(), files.getFolder().getChildFile ("magic.sav.xml"));
    EXPECT_TRUE (attached->isTimerRunning (ToolBoxWindow::autoSaveTimer));
    EXPECT_EQ (attached->getTimerInterval (ToolBoxWindow::autoSaveTimer), 10000);
    EXPECT_EQ (attached->getTreeEditor().getValueTree(), state.getGuiTree().getChildWithName (vantor::IDs::view));
}

TEST_F (ToolBoxWindowTest, StoredSettingsDecideWhereItStandsAndWhetherItStaysOnTop)
{
    // Bounds that match neither docked place, so the row "detached" shows that a tool box which is
    // not docked stays where it was made.
    const juce::Rectangle<int> whereMade (100, 100, 300, 700);
    const auto dockedLeft = dockedBeside (ToolBox::left);
    const auto dockedRight = dockedBeside (ToolBox::right);

    const struct
    {
        std::optional<const char*> position, alwaysOnTop;
        ToolBox::DockingPosition expectedPosition;
        juce::Rectangle<int> expectedBounds;
        bool expectedOnTop;
    } cases[] =
    {
        { "right",    "true",  ToolBox::right,    dockedRight, true },
        { "Right",    "TRUE",  ToolBox::left,     dockedLeft,  false },
        { "detached", "false", ToolBox::detached, whereMade,   false },
        { "",         {},      ToolBox::left,     dockedLeft,  false },
        { {},         {},      ToolBox::left,     dockedLeft,  false },
        { "garbage",  "yes",   ToolBox::left,     dockedLeft,  false },
    };

    for (const auto& c : cases)
    {
        const auto name = juce::String (c.position ? *c.position : "(missing)");
        storeSettings (c.position, c.alwaysOnTop);
        auto& window = open();
        // Long enough for the docking timer to act, so that a detached tool box which was docked
        // after all would have been moved by now.
        dispatchFor (250);

        EXPECT_EQ (window.getDockingPosition(), c.expectedPosition) << name;
        EXPECT_EQ (window.getBounds(), c.expectedBounds) << name;
        EXPECT_EQ (window.isAlwaysOnTop(), c.expectedOnTop) << name;

        // A restart while detached shows no resize corner until "Detached" is chosen again.
        EXPECT_FALSE (window.getResizeCorner().isVisible()) << name;
        // Closed before the next row stores its texts, so that each row is read by a newly made
        // tool box, as after a restart.
        toolBox.reset();
    }
}

TEST_F (ToolBoxWindowTest, ChoosingAPositionStoresItAndOnlyADetachedToolBoxCanBeResized)
{
    auto& window = open();

    window.setDockingPosition (ToolBox::detached);
    EXPECT_TRUE (window.getResizeCorner().isVisible());
    // The timer that keeps the tool box beside the window has to stop, or it would undo the user's
    // moving and resizing. The bounds set next are checked after a wait for that reason.
    EXPECT_FALSE (window.isTimerRunning (ToolBoxWindow::dockingTimer));
    window.setBounds (30, 40, 320, 500);
    dispatchFor (250);
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (30, 40, 320, 500));

    window.setDockingPosition (ToolBox::right);
    EXPECT_FALSE (window.getResizeCorner().isVisible());
    // Checked without running the message loop: choosing a side docks at once and does not wait
    // for the timer.
    EXPECT_EQ (window.getBounds(), dockedBeside (ToolBox::right));

    // The docked tool box follows the edited window.
    parent.setTopLeftPosition (450, 120);
    // Here nothing calls the tool box. It learns of the move from its own timer, so the loop has
    // to run first.
    dispatchFor (250);
    EXPECT_EQ (window.getBounds(), dockedBeside (ToolBox::right));

    // The stored text is read after the tool box has closed. It has to be the last choice,
    // "right", not the "detached" chosen before it.
    toolBox.reset();
    const vantor::SharedEditorSettings settings;
    EXPECT_EQ (settings->getValue (ToolBox::positionKey), "right");
}

TEST_F (ToolBoxWindowTest, DockedBesideAShortWindowThePropertiesShowFiveRowsWithoutDragging)
{
    // A height of 398 gives a docked height of 358 and a stack of 308, too little for 30 % to hold
    // five rows. That divides into 54 for the tree, 201 for the properties and 41 for the palette.
    parent.setSize (500, 398);
    auto& window = open();
    window.setDockingPosition (ToolBox::right);
    dispatchFor (150);
    ASSERT_EQ (window.getBounds(), dockedBeside (ToolBox::right));

    window.setSelectedNode (builder->findGuiItemWithId ("box")->getConfigNode());
    dispatchFor (50);

    // With a section opened, its title and five rows of the property panel's own heights show.
    auto& panel = window.getPropertiesEditor().getPropertyPanel();
    panel.setSectionOpen (0, true);
    // The title's 22 and five rows of 25 make 147. The next check makes sure that there is more
    // content than that, so that the rows shown really fill the space.
    EXPECT_GE (panel.getHeight(), 22 + 5 * 25);
    EXPECT_GT (panel.getTotalContentHeight(), 22 + 5 * 25) << "the node has more than five rows to show";
    EXPECT_LT (window.getTreeEditor().getHeight(), window.getPropertiesEditor().getHeight());
}

TEST_F (ToolBoxWindowTest, DeleteRemovesTheSelectedNodeButNeverTheRootAndIsAlwaysConsumed)
{
    auto& window = open();
    const auto before = layoutText();

    // With nothing selected, the key is still reported as handled, but no undo step may come of
    // it.
    EXPECT_TRUE (window.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (layoutText(), before);
    EXPECT_FALSE (builder->getUndoManager().canUndo());

    builder->setSelectedNode (state.getGuiTree().getChildWithName (vantor::IDs::view));
    // The form with a second argument is the one JUCE calls for a key listener, here for keys
    // pressed in the edited window. Both forms have to act alike, so the tests use them in turn.
    EXPECT_TRUE (window.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey), &parent));
    EXPECT_EQ (layoutText(), before);

    builder->setSelectedNode (node ("inner"));
    EXPECT_TRUE (window.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey), &parent));
    EXPECT_EQ (childIds ("box"), "");
    // The deleted node must not stay selected, or the next key would act on a node that is no
    // longer in the layout.
    EXPECT_FALSE (builder->getSelectedNode().isValid());

    // A single undo has to bring back the node in its old place, with the text exactly as before.
    EXPECT_TRUE (window.keyPressed (command ('z')));
    EXPECT_EQ (layoutText(), before);
}

TEST_F (ToolBoxWindowTest, CommandZUndoesAndCommandShiftZRedoesWhateverTheLetterCase)
{
    auto& window = open();

    for (const int letter : { 'z', 'Z' })
    {
        builder->setSelectedNode (node ("c"));
        ASSERT_TRUE (window.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
        ASSERT_EQ (childIds ("root"), "a box");

        EXPECT_TRUE (window.keyPressed (command (letter), &parent)) << letter;
        EXPECT_EQ (childIds ("root"), "a box c") << letter;

        EXPECT_TRUE (window.keyPressed (command (letter, true))) << letter;
        EXPECT_EQ (childIds ("root"), "a box") << letter;

        // Leaves the layout whole again, so that the round with the other letter starts from the
        // same three nodes.
        EXPECT_TRUE (window.keyPressed (command (letter))) << letter;
        EXPECT_EQ (childIds ("root"), "a box c") << letter;
    }

    // Without the command modifier a Z is typing, not undo.
    builder->setSelectedNode (node ("c"));
    // Leaves a step that could be undone. If a plain Z were taken for undo, "c" would come back
    // and the last check would fail.
    window.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    // Returning false passes the key on, so that it can still reach whatever the user is typing
    // into.
    EXPECT_FALSE (window.keyPressed (juce::KeyPress ('Z', juce::ModifierKeys::shiftModifier, 'Z'), &parent));
    EXPECT_FALSE (window.keyPressed (juce::KeyPress ('z')));
    EXPECT_EQ (childIds ("root"), "a box");
}

TEST_F (ToolBoxWindowTest, CopyPutsTheNodeOnTheClipboardAndPasteGoesIntoAViewOrBesideAnyOtherNode)
{
    auto& window = open();

    builder->setSelectedNode (node ("a"));
    ASSERT_TRUE (window.keyPressed (command ('c')));
    const auto copied = juce::SystemClipboard::getTextFromClipboard();
    EXPECT_TRUE (copied.startsWith ("<?xml")) << copied;
    // Compared by content, because the tree read back from the text is a different object from the
    // node in the layout.
    EXPECT_TRUE (juce::ValueTree::fromXml (copied).isEquivalentTo (node ("a"))) << copied;

    // Text that did not come from the tool box is accepted too, even without the XML header that
    // copying writes.
    juce::SystemClipboard::copyTextToClipboard (R"(<TestItem id="pasted"/>)");

    builder->setSelectedNode (node ("box"));
    EXPECT_TRUE (window.keyPressed (command ('v'), &parent));
    // Into a View, the node goes after the existing children.
    EXPECT_EQ (childIds ("box"), "inner pasted");

    builder->setSelectedNode (node ("c"));
    EXPECT_TRUE (window.keyPressed (command ('V')));
    // Beside a node that is no View, the pasted one goes in front of it. The id is kept as it is,
    // although "box" already holds a node called "pasted".
    EXPECT_EQ (childIds ("root"), "a box pasted c");

    // Nothing selected: nothing to paste onto.
    builder->setSelectedNode ({});
    EXPECT_TRUE (window.keyPressed (command ('v')));
    EXPECT_EQ (childIds ("root"), "a box pasted c");
}

TEST_F (ToolBoxWindowTest, ClipboardTextThatIsNoLayoutTextChangesNothing)
{
    auto& window = open();
    builder->setSelectedNode (node ("box"));
    const auto before = layoutText();

    // Properly closed 5000 levels deep, so this text is well-formed and its nesting is what sets
    // it apart. The others are an unfinished tag, plain words, nothing at all, and a document type
    // with an entity.
    juce::String deep;

    for (int i = 0; i < 5000; ++i)
        deep << "<View>";

    for (int i = 0; i < 5000; ++i)
        deep << "</View>";

    for (const auto& text : { juce::String ("<TestItem id=\"x\""), juce::String ("not xml at all"), juce::String(),
                              juce::String ("<!DOCTYPE a [<!ENTITY e \"x\">]><TestItem id=\"&e;\"/>"), deep })
    {
        juce::SystemClipboard::copyTextToClipboard (text);
        // The key counts as handled even when the text is refused, so it does not travel on to
        // another component.
        EXPECT_TRUE (window.keyPressed (command ('v')));
        EXPECT_EQ (layoutText(), before) << text.substring (0, 60);
    }

    EXPECT_FALSE (builder->getUndoManager().canUndo());
}

TEST_F (ToolBoxWindowTest, AFileThatHoldsNoLayoutIsReportedAndChangesNothing)
{
    auto& window = open();
    const auto start = files.getFolder().getChildFile ("start.xml");
    // A known location to compare with. The file itself does not exist and is not needed.
    window.setLastLocation (start);
    const auto before = layoutText();

    // Well-formed XML, but with the View as its root instead of magic. The next file breaks off,
    // and the third is not there at all.
    const auto viewRoot = files.getFolder().getChildFile ("view.xml");
    ASSERT_TRUE (viewRoot.replaceWithText ("<View><TestItem id=\"other\"/></View>"));
    const auto broken = files.getFolder().getChildFile ("broken.xml");
    ASSERT_TRUE (broken.replaceWithText ("<magic><View>"));

    for (const auto& file : { viewRoot, broken, files.getFolder().getChildFile ("missing.xml") })
    {
        // Emptied for each file, so that the count shows exactly one report per failed load.
        reports.clear();
        EXPECT_FALSE (window.loadLayout (file)) << file.getFileName();
        EXPECT_EQ (layoutText(), before) << file.getFileName();
        EXPECT_EQ (window.getSession().getLastLocation(), start) << file.getFileName();
        ASSERT_EQ (reports.size(), 1) << file.getFileName();
        EXPECT_TRUE (reports[0].contains (file.getFullPathName())) << reports[0];
    }

    // A layout file loads, and the tree shows it.
    const auto good = files.getFolder().getChildFile ("good.xml");
    ASSERT_TRUE (good.replaceWithText ("<magic><View><TestItem id=\"loaded\"/></View></magic>"));
    reports.clear();
    EXPECT_TRUE (window.loadLayout (good));
    EXPECT_TRUE (reports.isEmpty());
    EXPECT_NE (builder->findGuiItemWithId ("loaded"), nullptr);
    // Loading puts another View into the state. The tree editor has to follow it, or it would go
    // on showing and editing the one that was replaced.
    EXPECT_EQ (window.getTreeEditor().getValueTree(), state.getGuiTree().getChildWithName (vantor::IDs::view));
    EXPECT_EQ (window.getSession().getLastLocation(), good);

    // The history starts empty after a load: the stylesheet the builder gave the layout, which had
    // none, is no step of the user's to take back.
    EXPECT_TRUE (state.getGuiTree().getChildWithName (vantor::IDs::styles).getNumChildren() > 0);
    EXPECT_FALSE (builder->getUndoManager().canUndo());
}

TEST_F (ToolBoxWindowTest, ATooLargeLayoutIsReportedWithTheBoundItLeaves)
{
    auto& window = open();
    const auto before = layoutText();
    const auto wide = files.getFolder().getChildFile ("wide.xml");
    // One child more than allowed, 1024 + 1 = 1025. The View is at depth 2 because magic, the
    // root, counts as 1.
    ASSERT_TRUE (wide.replaceWithText ("<magic><View>" + juce::String::repeatedString ("<TestItem/>", vantor::LayoutText::maxChildren + 1)
                                       + "</View></magic>"));

    EXPECT_FALSE (window.loadLayout (wide));
    EXPECT_EQ (layoutText(), before);
    ASSERT_EQ (reports.size(), 1);
    EXPECT_TRUE (reports[0].contains ("1 025 children under View at depth 2, at most 1 024")) << reports[0];
}

TEST_F (ToolBoxWindowTest, AFailedSaveIsReportedAndKeepsTheLastLocation)
{
    auto& window = open();
    const auto start = files.getFolder().getChildFile ("start.xml");
    window.setLastLocation (start);

    // Saving does not create missing folders, and a folder cannot be written as a file. Both have
    // to fail without moving the location, since later saves and the autosave go by it.
    for (const auto& target : { files.getFolder().getChildFile ("no-such-folder/saved.xml"), files.getFolder() })
    {
        reports.clear();
        EXPECT_FALSE (window.saveLayout (target)) << target.getFullPathName();
        EXPECT_EQ (reports.size(), 1) << target.getFullPathName();
        EXPECT_EQ (window.getSession().getLastLocation(), start);
    }

    const auto saved = files.getFolder().getChildFile ("saved.xml");
    EXPECT_TRUE (window.saveLayout (saved));
    EXPECT_EQ (window.getSession().getLastLocation(), saved);
    // Read back through the loader and compared with the whole state, stylesheet included, so the
    // file is shown to hold everything.
    EXPECT_TRUE (vantor::LayoutFile::read (saved).layout.isEquivalentTo (state.getGuiTree()));
}

TEST_F (ToolBoxWindowTest, AutosaveWritesBesideTheLayoutAndClosingDeletesItOnlyWhenNothingChanged)
{
    const auto saved = files.getFolder().getChildFile ("layout.xml");
    const auto autoSave = files.getFolder().getChildFile ("layout.sav.xml");

    {
        auto& window = open();
        ASSERT_TRUE (window.saveLayout (saved));
        EXPECT_EQ (window.getSession().getAutoSaveFile(), autoSave);
        EXPECT_TRUE (window.isTimerRunning (ToolBoxWindow::autoSaveTimer));
        EXPECT_EQ (window.getTimerInterval (ToolBoxWindow::autoSaveTimer), 10000);

        // Calls the timer's function directly instead of waiting ten seconds for it.
        window.timerCallback (ToolBoxWindow::autoSaveTimer);
        ASSERT_TRUE (autoSave.existsAsFile());
        EXPECT_TRUE (autoSave.hasIdenticalContentTo (saved));
        // Nothing was edited since the save, so the autosave holds nothing that the layout file
        // lacks, and closing removes it. The layout file itself has to stay.
        toolBox.reset();
        EXPECT_FALSE (autoSave.existsAsFile());
        EXPECT_TRUE (saved.existsAsFile());
    }

    {
        auto& window = open();
        // Opens the file that the first block saved, so the two blocks depend on their order.
        ASSERT_TRUE (window.loadLayout (saved));
        builder->setSelectedNode (node ("c"));
        window.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
        window.timerCallback (ToolBoxWindow::autoSaveTimer);
        toolBox.reset();

        // The autosave holds an edit the layout file does not: it stays.
        ASSERT_TRUE (autoSave.existsAsFile());
        // getChildWithProperty looks at direct children alone. That is enough here, as "c" stands
        // directly in the root View.
        EXPECT_FALSE (vantor::LayoutFile::read (autoSave).layout.getChildWithName (vantor::IDs::view)
                          .getChildWithProperty (vantor::IDs::id, "c").isValid());
    }
}

TEST_F (ToolBoxWindowTest, ReplacingALayoutWithUnsavedEditsAsksFirstAndTheAnswerDecides)
{
    using Answer = vantor::UnsavedEdits::Answer;
    const auto other = files.getFolder().getChildFile ("other.xml");
    ASSERT_TRUE (other.replaceWithText ("<magic><View><TestItem id=\"other\"/></View></magic>"));

    // Cancelling leaves everything, the autosave too. Discarding and saving both let the action
    // run and remove the autosave. What differs is whether the layout file has the edit
    // afterwards.
    const struct { Answer answer; bool replaced; bool fileHasTheEdit; bool autoSaveStays; } cases[] = {
        { Answer::cancel,  false, false, true },
        { Answer::discard, true,  false, false },
        { Answer::save,    true,  true,  false },
    };

    for (const auto& c : cases)
    {
        for (const auto* action : { "Load XML", "Clear" })
        {
            SCOPED_TRACE (juce::String (action) + " answered " + juce::String (static_cast<int> (c.answer)));
            // build() sets up the builder again, and the tool box refers to the old one, so it has
            // to close before that.
            toolBox.reset();
            build (layout, editedWindowBounds.getWidth(), editedWindowBounds.getHeight());
            auto& window = open();
            // The answer's number and the action's first letter make a name of its own for each
            // round, so that no round finds a layout or autosave file left by another.
            const auto saved = files.getFolder().getChildFile (juce::String ("layout") + juce::String (static_cast<int> (c.answer)) + action[0] + ".xml");
            ASSERT_TRUE (window.saveLayout (saved));

            // Nothing unsaved: nothing is asked.
            questions.clear();
            int ran = 0;
            window.settleUnsavedEdits (action, [&ran] { ++ran; });
            EXPECT_EQ (ran, 1);
            EXPECT_TRUE (questions.isEmpty());

            deleteNodeC();
            window.timerCallback (ToolBoxWindow::autoSaveTimer);
            const auto autoSave = window.getSession().getAutoSaveFile();
            // The autosave has to exist before the question, or its absence afterwards would prove
            // nothing.
            ASSERT_TRUE (autoSave.existsAsFile());
            ASSERT_TRUE (window.hasUnsavedEdits());

            nextAnswer = c.answer;
            // A juce::String compares the characters, where two plain pointers would compare
            // addresses.
            const juce::String actionName (action);
            window.settleUnsavedEdits (action, [&]
            {
                if (actionName == "Clear")
                    builder->clearGUI();
                else
                    window.loadLayout (other);
            });

            // Loading inside the action must not ask a second time: the question has been settled
            // by then.
            ASSERT_EQ (questions.size(), 1);
            EXPECT_TRUE (questions[0].startsWith (actionName + ": ")) << questions[0];
            EXPECT_TRUE (questions[0].contains (saved.getFullPathName())) << questions[0];

            // After "Clear" the node "a" is gone, so node() gives the invalid tree. After "Load
            // XML" the loaded file's own node has to be found.
            const auto replaced = actionName == "Clear" ? node ("a") == juce::ValueTree() : builder->findGuiItemWithId ("other") != nullptr;
            EXPECT_EQ (replaced, c.replaced);
            // The edit is the deletion of "c", so the file has it when "c" is missing there.
            EXPECT_EQ (! LayoutFile::read (saved).layout.getChildWithName (vantor::IDs::view)
                              .getChildWithProperty (vantor::IDs::id, "c").isValid(), c.fileHasTheEdit);
            EXPECT_EQ (autoSave.existsAsFile(), c.autoSaveStays);

            // Cancelled, the edit is still there to undo.
            if (! c.replaced)
                EXPECT_TRUE (builder->getUndoManager().canUndo());
        }
    }
}

TEST_F (ToolBoxWindowTest, SavingUnsavedEditsWithoutALayoutFileOpensTheSaveDialogInstead)
{
    auto& window = open();
    deleteNodeC();
    ASSERT_TRUE (window.hasUnsavedEdits());

    nextAnswer = vantor::UnsavedEdits::Answer::save;
    int ran = 0;
    window.settleUnsavedEdits ("Clear", [&ran] { ++ran; });
    // The action has to wait, since the user has not yet chosen a file. Running it now would clear
    // the layout before the edits were kept anywhere.
    EXPECT_EQ (ran, 0);
    ASSERT_EQ (questions.size(), 1);

    bool dialogShown = false;

    // The dialog lies over the edited window as one of its child components, not as a window on
    // the desktop.
    for (auto* child : parent.getChildren())
        dialogShown = dialogShown || dynamic_cast<vantor::FileBrowserDialog*> (child) != nullptr;

    EXPECT_TRUE (dialogShown);
    builder->closeOverlayDialog();
}

TEST_F (ToolBoxWindowTest, ClosingWithUnsavedEditsLeavesThemInItsOwnAutoSaveFile)
{
    const auto saved = files.getFolder().getChildFile ("layout.xml");
    auto& window = open();
    ASSERT_TRUE (window.saveLayout (saved));

    // A second editor on the same file autosaves into a file of its own.
    ToolBoxWindow second (parent, *builder);
    second.setLastLocation (saved);
    deleteNodeC();
    // The second one writes first and so gets the plain name layout.sav.xml, although the first
    // was set to the same layout file earlier.
    second.timerCallback (ToolBoxWindow::autoSaveTimer);
    const auto secondAutoSave = second.getSession().getAutoSaveFile();
    ASSERT_TRUE (secondAutoSave.existsAsFile());

    // No autosave tick since the edit: closing writes it, under a name of its own.
    toolBox.reset();
    const auto autoSave = files.getFolder().getChildFile ("layout.sav(2).xml");
    EXPECT_EQ (secondAutoSave, files.getFolder().getChildFile ("layout.sav.xml"));

    ASSERT_TRUE (autoSave.existsAsFile());
    EXPECT_FALSE (LayoutFile::read (autoSave).layout.getChildWithName (vantor::IDs::view)
                      .getChildWithProperty (vantor::IDs::id, "c").isValid());
    // Closing the first tool box must neither overwrite nor delete the file that the other one is
    // still using.
    EXPECT_TRUE (secondAutoSave.existsAsFile());
}

TEST_F (ToolBoxWindowTest, ClosingWithUnsavedEditsOpensNoWindowAndLogsOnceWhereACopyWasKept)
{
    const auto editorFolder = config.getFolder().getChildFile ("VantorWorks");
    const auto saved = files.getFolder().getChildFile ("layout.xml");
    // XDG base directories have to be absolute paths, so a relative one does not count as a folder
    // for settings.
    const auto noConfig = juce::String ("relative/config");

    // Where the copy goes: beside the layout file; without one, in the editor's own folder (made
    // when missing); with no application-data folder at all, nowhere, and the line says what to do.
    const struct { const char* name; bool layoutFile; bool appDataFolder; juce::File keptIn; } cases[] = {
        { "beside the layout file", true,  true,  files.getFolder().getChildFile ("layout.sav.xml") },
        { "no layout file",         false, true,  editorFolder.getChildFile ("magic.sav.xml") },
        { "no layout file again",   false, true,  editorFolder.getChildFile ("magic.sav(2).xml") },
        { "no folder for a copy",   false, false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        build (layout, editedWindowBounds.getWidth(), editedWindowBounds.getHeight());
        auto& window = open();

        if (c.layoutFile)
            ASSERT_TRUE (window.saveLayout (saved));

        deleteNodeC();
        // A copy, because getConfigTree() refers to the live tree, and comparing that with itself
        // would prove nothing.
        const auto edited = builder->getConfigTree().createCopy();
        const auto desktopWindows = juce::Desktop::getInstance().getNumComponents();

        // Installed after the setup, so that it catches what closing writes and nothing from
        // building or saving.
        CapturedLog log;
        {
            // Changed around the closing alone, as this is when the folder for the copy is looked
            // up. The tool box was opened with the usual settings folder.
            const ScopedEnvironmentVariable xdgHere ("XDG_CONFIG_HOME", c.appDataFolder ? config.getFolder().getFullPathName().toRawUTF8()
                                                                                        : noConfig.toRawUTF8());
            // HOME is withheld in the last row too, as it is where the settings folder is looked
            // for when the XDG variable gives none.
            const ScopedEnvironmentVariable home ("HOME", c.appDataFolder ? std::getenv ("HOME") : nullptr);
            toolBox.reset();
        }

        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopWindows - 1) << "the tool box went and nothing opened";
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");

        // The edit stays in the state, for the next tool box.
        EXPECT_TRUE (builder->getConfigTree().isEquivalentTo (edited));

        ASSERT_EQ (log.lines.size(), 1) << log.lines.joinIntoString ("\n");
        const auto& line = log.lines[0];
        EXPECT_TRUE (line.contains ("stay in the layout")) << line;
        // An empty folder name would leave " in :" or " in ." in the sentence, so this catches a
        // line that names no place.
        EXPECT_FALSE (line.contains (" in :") || line.contains (" in .")) << line;

        if (c.keptIn != juce::File())
        {
            EXPECT_TRUE (line.contains (c.keptIn.getFullPathName())) << line;
            ASSERT_TRUE (c.keptIn.existsAsFile());
            EXPECT_TRUE (LayoutFile::read (c.keptIn).layout.isEquivalentTo (edited));
        }
        else
        {
            EXPECT_TRUE (line.contains ("no copy could be kept")) << line;
            EXPECT_TRUE (line.contains ("\"Save XML\"")) << line;
        }
    }
}

TEST_F (ToolBoxWindowTest, TheAlertsItOpenedCloseWithIt)
{
    // Made without open(), so nothing replaces the alerts: reports and questions open real windows
    // here.
    toolBox = std::make_unique<ToolBoxWindow> (parent, *builder);
    const auto desktopWindows = juce::Desktop::getInstance().getNumComponents();

    // A file that is not there is reported in an alert of the tool box's; the question about unsaved
    // edits is another.
    EXPECT_FALSE (toolBox->loadLayout (files.getFolder().getChildFile ("missing.xml")));
    deleteNodeC();
    int answered = 0;
    toolBox->settleUnsavedEdits ("Clear", [&answered] { ++answered; });
    ASSERT_EQ (toolBox->getDialogs().getNumOpen(), 2);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopWindows + 2);
    // The question was opened second, so it has index 1, after the report about the missing file.
    EXPECT_TRUE (toolBox->getDialogs().getWindow (1)->isCurrentlyModal());

    toolBox.reset();
    // The count was taken with the tool box open. Both alerts and the tool box itself have to be
    // gone, which is one less than that.
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopWindows - 1);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    // Lets callbacks that were posted while closing arrive. An alert that closes with the tool box
    // must not count as an answer and run the action.
    dispatchFor (50);
    EXPECT_EQ (answered, 0);
}

TEST_F (ToolBoxWindowTest, AFailingAutoSaveIsReportedOnceUntilOneWorksAgain)
{
    auto& window = open();
    // Not created yet, so each autosave fails until the folder is made further down.
    const auto folder = files.getFolder().getChildFile ("later");
    window.setLastLocation (folder.getChildFile ("layout.xml"));
    deleteNodeC();

    // The timer comes round every ten seconds, so a report for each failure would bury the user in
    // alerts. Three failures in a row give one.
    for (int tick = 0; tick < 3; ++tick)
        window.timerCallback (ToolBoxWindow::autoSaveTimer);

    ASSERT_EQ (reports.size(), 1);
    EXPECT_TRUE (reports[0].startsWith ("Autosave: ")) << reports[0];
    EXPECT_TRUE (reports[0].contains ("later")) << reports[0];

    ASSERT_TRUE (folder.createDirectory());
    window.timerCallback (ToolBoxWindow::autoSaveTimer);
    EXPECT_EQ (reports.size(), 1);
    EXPECT_TRUE (window.getSession().getAutoSaveFile().existsAsFile());

    // Failing again after a write that worked is told again.
    ASSERT_TRUE (window.getSession().getAutoSaveFile().deleteFile());
    ASSERT_TRUE (folder.deleteRecursively());
    // Changes the layout once more after the autosave that worked. The two failures that follow
    // add a single report, which makes two in all.
    builder->getUndoManager().undo();
    window.timerCallback (ToolBoxWindow::autoSaveTimer);
    window.timerCallback (ToolBoxWindow::autoSaveTimer);
    EXPECT_EQ (reports.size(), 2);
}

TEST_F (ToolBoxWindowTest, ASaveThatCannotKeepTheTargetOrWouldNotLoadIsRefusedWithTheReason)
{
    auto& window = open();
    const auto fifo = files.getFolder().getChildFile ("fifo.xml");
    // Opening a FIFO for writing waits until something reads from it, so the save has to refuse it
    // by its kind before opening it.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto readOnly = files.getFolder().getChildFile ("locked.xml");
    ASSERT_TRUE (readOnly.replaceWithText ("old"));
    ASSERT_EQ (::chmod (readOnly.getFullPathName().toRawUTF8(), 0444), 0);

    EXPECT_FALSE (window.saveLayout (fifo));
    EXPECT_FALSE (window.saveLayout (readOnly));
    ASSERT_EQ (reports.size(), 2);
    EXPECT_TRUE (reports[0].contains ("FIFO")) << reports[0];
    EXPECT_TRUE (reports[1].contains ("read-only")) << reports[1];
    // A refused save must not have touched the file: its old text is still complete.
    EXPECT_EQ (readOnly.loadFileAsString(), "old");

    // A layout the loader would refuse (grown past the text bound outside the editor) is not saved.
    reports.clear();
    const auto saved = files.getFolder().getChildFile ("saved.xml");
    ASSERT_TRUE (saved.replaceWithText ("old"));
    // The caption alone is as long as the whole text may be, so the tags around it take the layout
    // past the bound. Null for the undo manager means that this is no step in the history.
    node ("a").setProperty ("caption", juce::String::repeatedString ("x", vantor::LayoutText::maxTextBytes), nullptr);
    EXPECT_FALSE (window.saveLayout (saved));
    ASSERT_EQ (reports.size(), 1);
    EXPECT_TRUE (reports[0].contains ("1 048 576")) << reports[0].substring (0, 300);
    // The size has to be checked before the target is replaced, or the user would lose a good file
    // to one that cannot be loaded.
    EXPECT_EQ (saved.loadFileAsString(), "old");
}
