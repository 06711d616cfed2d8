// The layout editor driven from outside with real X input (xdotool's XTest events): the demo program
// shows the embedded layout "magic_xml" in edit mode with the tool box beside it, on an X server of
// this test's own (on a free display it picks), with the editor's settings and the layout files
// in a temporary folder. The test clicks, drags, types and presses keys the way a user would and
// reads back what the demo reports (see demo/LayoutEditorDemo.cpp) and the files it saves; under
// openbox it moves and minimises the window as a window manager does and reads the X server. It also
// takes the pictures toolbox-docked.png, toolbox-detached.png, properties-editor.png and
// colour-callout.png in build/test-output/editor/.

#include "../ScreenGrab.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>
#include <support/DisplayWindows.h>
#include <support/PrivateXServer.h>
#include <support/TemporaryFolder.h>
#include <support/TestPictures.h>
#include <support/WaitUntil.h>
#include <vantor_gui_magic/Core/vantor_Identifiers.h>

#include <BinaryData.h>

#include <optional>
#include <vector>

namespace
{
    /** How long a click that only hands the keyboard focus on, or a wheel notch, may take to show
        its outcome before the click is made again, or the notch counts as having met the end of the
        list (the search then turns the wheel the other way).
    */
    constexpr int gestureShowsWithinMs = 12000;

    juce::Rectangle<int> parseRect (const juce::String& text)
    {
        const auto n = juce::StringArray::fromTokens (text, " ", "");
        return n.size() == 4 ? juce::Rectangle<int> (n[0].getIntValue(), n[1].getIntValue(), n[2].getIntValue(), n[3].getIntValue())
                             : juce::Rectangle<int>();
    }

    /** One report of the demo: lines of tab-separated fields. */
    struct Report
    {
        std::vector<juce::StringArray> lines;

        /** The fields of the first line whose leading fields are these, or none. */
        juce::StringArray find (const juce::StringArray& leading) const
        {
            for (const auto& fields : lines)
            {
                bool matches = fields.size() > leading.size();

                for (int i = 0; matches && i < leading.size(); ++i)
                    matches = fields[i] == leading[i];

                if (matches)
                    return fields;
            }

            return {};
        }

        juce::Rectangle<int> rect (const juce::StringArray& leading) const
        {
            const auto fields = find (leading);
            return fields.isEmpty() ? juce::Rectangle<int>() : parseRect (fields[fields.size() - 1]);
        }

        juce::String value (const juce::String& kind) const
        {
            const auto fields = find ({ kind });
            return fields.isEmpty() ? juce::String() : fields[1];
        }

        juce::ValueTree layout() const
        {
            return juce::ValueTree::fromXml (value ("layout"));
        }

        /** The texts of the tree rows shown, each after its path. */
        juce::StringArray rows() const
        {
            juce::StringArray shown;

            for (const auto& fields : lines)
                if (fields[0] == "row" && fields.size() == 4)
                    shown.add (fields[1] + " " + fields[2]);

            return shown;
        }
    };

    /** The first View of magic_xml's root View: an empty band at the top of the window. */
    const juce::String topBand ("0");

    class ToolBoxEndToEnd : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            for (const auto* tool : { "/usr/bin/xdotool", "/usr/bin/Xvfb" })
                if (! juce::File (tool).existsAsFile())
                    GTEST_SKIP() << tool << " is missing (tools/install-deps.sh installs it)";

            ASSERT_TRUE (layouts.createDirectory());
            ASSERT_TRUE (server.start());
            display = server.getDisplay();
            startDemo();
        }

        /** Starts the demo (afresh, with no report yet) and waits for its tool box beside the window. */
        void startDemo()
        {
            reportFile.deleteFile();
            ASSERT_TRUE (demo.start ({ LAYOUT_EDITOR_DEMO, layouts.getFullPathName(), reportFile.getFullPathName() },
                                     { "DISPLAY=" + display, "XDG_CONFIG_HOME=" + config.getFullPathName() }));

            latest = waitFor ("the tool box beside the window", [] (const Report& r)
            {
                const auto window = r.rect ({ "window" });
                const auto toolBox = r.rect ({ "toolbox" });
                return ! window.isEmpty() && toolBox.getRight() == window.getX() && ! r.rows().isEmpty();
            });
        }

        void TearDown() override
        {
            demo.stop();
            server.stop();
        }

        Report read() const
        {
            Report report;

            for (const auto& line : juce::StringArray::fromLines (reportFile.loadFileAsString()))
                if (line.isNotEmpty())
                    report.lines.push_back (juce::StringArray::fromTokens (line, "\t", ""));

            return report;
        }

        /** The first report within the time that fulfils the condition, or none. */
        template <typename Condition>
        std::optional<Report> poll (Condition&& condition, int timeoutMs) const
        {
            for (int waited = 0; waited < timeoutMs; waited += 100)
            {
                auto report = read();

                if (condition (report))
                    return report;

                juce::Thread::sleep (100);
            }

            return {};
        }

        /** The first report (within 60 s) that fulfils the condition; the last one read otherwise, and a failure. */
        template <typename Condition>
        Report waitFor (const char* what, Condition&& condition)
        {
            if (auto report = poll (condition, 60000))
                return *report;

            const auto last = read();
            juce::StringArray shown;

            // What the demo last reported, less the layout, the items and the tool box's buttons (a
            // dialog's buttons stay), shows where the run stood.
            for (const auto& fields : last.lines)
                if (fields[0] != "layout" && fields[0] != "item" && ! (fields[0] == "button" && fields[1] == "toolbox"))
                    shown.add (fields.joinIntoString (" "));

            ADD_FAILURE() << "gave up waiting for " << what << "; the demo last reported:\n" << shown.joinIntoString ("\n");
            return last;
        }

        /** Runs a tool of this display (xdotool, wmctrl) to its end. */
        void run (const juce::StringArray& command)
        {
            EXPECT_TRUE (runTool (command, { "DISPLAY=" + display })) << command.joinIntoString (" ");
        }

        void xdotool (const juce::StringArray& arguments)
        {
            juce::StringArray command ("xdotool");
            command.addArray (arguments);
            run (command);
        }

        void moveTo (juce::Point<int> p)    { xdotool ({ "mousemove", juce::String (p.x), juce::String (p.y) }); }

        /** Moves there, lets the window see the pointer arrive (a menu highlights the item under it
            only then), and clicks.
        */
        void click (juce::Point<int> p)
        {
            moveTo (p);
            juce::Thread::sleep (250);
            xdotool ({ "click", "1" });
        }

        /** Presses the left button at one point, moves there in steps and releases it: one xdotool
            run, so that the steps come at an even pace whatever the machine's load.
        */
        void drag (juce::Point<int> from, juce::Point<int> to)
        {
            juce::StringArray gesture { "mousemove", juce::String (from.x), juce::String (from.y), "sleep", "0.25",
                                        "mousedown", "1", "sleep", "0.1" };

            for (int step = 1; step <= 10; ++step)
            {
                const auto p = from + (to - from) * step / 10;
                gesture.addArray ({ "mousemove", juce::String (p.x), juce::String (p.y), "sleep", "0.03" });
            }

            gesture.addArray ({ "sleep", "0.25", "mouseup", "1", "sleep", "0.25" });
            xdotool (gesture);
        }

        /** Clicks once and waits for the condition. A gesture is made once: X loses no input, and
            a repeat of one that landed late would act twice.
        */
        template <typename Condition>
        Report clickAndWaitFor (juce::Point<int> p, const char* what, Condition&& condition)
        {
            click (p);
            return waitFor (what, condition);
        }

        /** Clicks a target that only takes the keyboard focus (a row already selected, a field, a
            window's title) until the condition holds, at most three times: a click on a tree row
            does not always hand the tree the focus (seen: the row selected, the focus left on the
            tool box window), and a click on what has the focus does nothing more.
        */
        template <typename Condition>
        Report focusByClicking (juce::Point<int> p, const char* what, Condition&& condition)
        {
            for (int attempt = 0; attempt < 3; ++attempt)
            {
                click (p);

                if (auto report = poll (condition, gestureShowsWithinMs))
                    return *report;
            }

            return waitFor (what, condition);
        }

        /** Drags a palette entry onto the top band of the layout and waits until the band holds one
            more node.
        */
        Report dropOntoTopBand (const juce::String& type)
        {
            const auto before = read();
            const auto from = before.rect ({ "palette", type });
            const auto to = before.rect ({ "item", topBand });
            EXPECT_FALSE (from.isEmpty()) << type;
            EXPECT_FALSE (to.isEmpty());

            const auto count = topBandChildren (before).size();
            drag (from.getCentre(), to.getCentre());
            return waitFor ("the drop", [&] (const Report& r) { return topBandChildren (r).size() == count + 1; });
        }

        /** Chooses an item of the menu a tool box button opens and waits until the condition shows it
            was chosen.
        */
        template <typename Condition>
        void chooseFromMenu (const juce::String& button, int itemIndex, const char* what, Condition&& chosen)
        {
            const auto item = juce::String (itemIndex);
            const auto menu = clickAndWaitFor (read().rect ({ "button", "toolbox", button }).getCentre(), "the menu",
                                               [&] (const Report& r) { return ! r.rect ({ "menuitem", item }).isEmpty(); });

            // JUCE lets a menu's item take a click only 250 ms after the menu opened (by its own clock),
            // so that the click that opened it cannot choose. The report shows the menu, so it opened
            // before this pause: a rule of time, not an event to wait for.
            juce::Thread::sleep (300);

            // A menu chooses the item it highlights, which follows the pointer only as fast as the
            // menu takes the pointer's moves: the click waits until the item is highlighted.
            const auto target = menu.rect ({ "menuitem", item }).getCentre();
            moveTo (target);
            waitFor ("the menu to highlight the item", [&] (const Report& r) { return r.value ("highlighted") == item; });
            clickAndWaitFor (target, what, chosen);
        }

        static bool showsFileDialog (const Report& r, const juce::String& acceptText)
        {
            return ! r.rect ({ "editor", "0" }).isEmpty() && ! r.rect ({ "button", "edited", acceptText }).isEmpty();
        }

        /** Clicks a text field, waits until it has the keyboard focus, replaces its text with the typed
            one and presses the key to finish (none for an empty one), then waits for the condition.
            The key is pressed only once the field shows the whole text, so that a wrong value is
            never entered.
        */
        template <typename Condition>
        void typeInto (juce::Point<int> field, const juce::String& text, const juce::String& finishKey, const char* what,
                       Condition&& condition)
        {
            focusByClicking (field, "the keyboard in the field", [] (const Report& r)
            {
                return r.value ("focus").contains ("TextEditor") && r.value ("keyboard") != "none";
            });
            xdotool ({ "key", "ctrl+a" });
            xdotool ({ "type", "--delay", "30", text });
            waitFor ("the typed text", [&] (const Report& r) { return r.find ({ "typed" })[1] == text; });

            if (finishKey.isNotEmpty())
                xdotool ({ "key", finishKey });

            waitFor (what, condition);
        }

        /** Types a file name into an open file dialog and presses its accept button. */
        void acceptFileName (const juce::String& acceptText, const juce::String& fileName)
        {
            const auto report = waitFor ("the file dialog", [&] (const Report& r) { return showsFileDialog (r, acceptText); });

            typeInto (report.rect ({ "editor", "0" }).getCentre(), fileName, {}, "the typed name",
                      [&] (const Report& r) { return r.find ({ "editor", "0" })[2] == fileName; });
            const juce::StringArray accept { "button", "edited", acceptText };
            clickAndWaitFor (report.rect (accept).getCentre(), "the dialog to close",
                             [&] (const Report& r) { return r.rect (accept).isEmpty(); });
        }

        /** Loads, through the File menu, a layout without a stylesheet (the builder gives it the
            default one, classes included) whose top band is empty, and waits until it shows.
        */
        Report loadPlainLayout()
        {
            EXPECT_TRUE (layouts.getChildFile ("plain.xml").replaceWithText (
                R"(<magic><View id="root" flex-direction="column"><View id="band" caption="band"/><Slider id="gain"/></View></magic>)"));
            chooseFromMenu ("File...", 0, "Load XML", [] (const Report& r) { return showsFileDialog (r, "Load"); });
            acceptFileName ("Load", "plain.xml");

            return waitFor ("the plain layout", [] (const Report& r)
            {
                return r.layout().getChildWithProperty (vantor::IDs::id, "gain").isValid();
            });
        }

        static bool asksAboutUnsavedEdits (const Report& r)
        {
            return ! r.rect ({ "button", "alert", "Discard" }).isEmpty();
        }

        /** Answers the question the tool box asks before unsaved edits would be replaced. */
        void answerUnsavedEdits (const juce::String& answer)
        {
            const juce::StringArray button { "button", "alert", answer };
            const auto report = waitFor ("the unsaved-edits question", asksAboutUnsavedEdits);
            clickAndWaitFor (report.rect (button).getCentre(), "the question to close",
                             [&] (const Report& r) { return r.rect (button).isEmpty(); });
        }

        /** The node at a path of child indices below the root View ("" for the root), or an invalid one. */
        static juce::ValueTree nodeAt (const juce::ValueTree& rootView, const juce::String& path)
        {
            auto node = rootView;

            for (const auto& index : juce::StringArray::fromTokens (path, "/", ""))
                node = node.getChild (index.getIntValue());

            return node;
        }

        /** Clicks the tool box's title and waits until the tool box has the keyboard and the program
            is the active one (a call-out box closes itself while its program is not); the click does
            nothing else while the tool box is docked.
        */
        void giveTheKeyboardToTheToolBox()
        {
            const auto toolBox = read().rect ({ "toolbox" });
            focusByClicking ({ toolBox.getCentreX(), toolBox.getY() + 8 }, "the keyboard in the tool box", [] (const Report& r)
            {
                return r.value ("keyboard") == "toolbox" && r.value ("foreground") == "yes";
            });
        }

        /** Presses an undo or redo key once the tool box has the keyboard and waits for the condition. */
        template <typename Condition>
        Report pressInToolBox (const juce::String& key, const char* what, Condition&& condition)
        {
            giveTheKeyboardToTheToolBox();
            xdotool ({ "key", key });
            return waitFor (what, condition);
        }

        /** Turns the mouse wheel over the properties editor, a notch at a time, until the condition holds:
            down to the bottom first, then back up to the top. Each notch is seen to land before the
            next is turned, so that the wheel never runs ahead of the reports; a row passed unseen all
            the same (the panel rebuilt and scrolled on its own) is met on the way back. A notch that
            changes nothing has met the end: after two of them in a row the wheel turns.
        */
        template <typename Condition>
        Report scrollPropertiesUntil (const char* what, Condition&& condition)
        {
            for (const auto* button : { "5", "4" })
            {
                for (int notch = 0, unmoved = 0; notch < 60 && unmoved < 2; ++notch)
                {
                    const auto before = read();

                    if (condition (before))
                        return before;

                    const auto offset = before.value ("properties");
                    moveTo (before.rect ({ "properties" }).getCentre());
                    xdotool ({ "click", button });

                    const auto moved = poll ([&] (const Report& r) { return r.value ("properties") != offset; }, gestureShowsWithinMs);
                    unmoved = moved ? 0 : unmoved + 1;
                }
            }

            return waitFor (what, condition);
        }

        static juce::StringArray propertyRow (const Report& report, const juce::String& name)
        {
            return report.find ({ "property", name });
        }

        static juce::StringArray topBandChildren (const Report& report)
        {
            juce::StringArray types;

            for (const auto& child : report.layout().getChild (0))
                types.add (child.getType().toString());

            return types;
        }

        void savePicture (const juce::String& fileName)
        {
            const auto report = read();
            const auto area = report.rect ({ "window" }).getUnion (report.rect ({ "toolbox" }))
                                                     .getUnion (report.rect ({ "callout" })).expanded (10);
            const ScopedEnvironmentVariable onOurServer ("DISPLAY", display.toRawUTF8());
            saveTestPicture (ScreenGrab::grabSettled (area), "editor", fileName);
        }

        const TemporaryFolder temporary;
        const juce::File config { temporary.getFolder().getChildFile ("config") };
        const juce::File layouts { temporary.getFolder().getChildFile ("layouts") };
        const juce::File reportFile { temporary.getFolder().getChildFile ("report.txt") };
        PrivateXServer server;
        juce::String display;
        OutsideProgram demo;
        Report latest;
    };
}

TEST_F (ToolBoxEndToEnd, EditSaveAndLoadALayoutWithTheMouseAndKeyboard)
{
    const auto original = latest.layout();
    ASSERT_TRUE (original.isEquivalentTo (juce::ValueTree::fromXml (BinaryData::magic_xml).getChildWithName (vantor::IDs::view)));
    EXPECT_TRUE (latest.rows().contains (" View")) << latest.rows().joinIntoString (", ");

    // The root row opens with the arrow key, a click on a row selects its node in the layout.
    const auto rootRow = latest.rect ({ "row", "" }).getCentre();
    const auto opensRoot = [] (const Report& r) { return ! r.rect ({ "row", "1" }).isEmpty(); };

    focusByClicking (rootRow, "the keyboard in the tree", [] (const Report& r)
    {
        return r.value ("selected").isEmpty() && r.value ("focus").contains ("TreeView") && r.value ("keyboard") == "toolbox";
    });
    xdotool ({ "key", "Right" });
    const auto opened = waitFor ("the root row to open", opensRoot);
    clickAndWaitFor (opened.rect ({ "row", "1" }).getCentre(), "the row's node to be selected",
                     [] (const Report& r) { return r.value ("selected") == "1"; });
    savePicture ("toolbox-docked.png");

    // Two entries of the palette dropped into the top band, then command+Z takes the second back.
    EXPECT_EQ (topBandChildren (dropOntoTopBand ("ComboBox")), juce::StringArray ({ "ComboBox" }));
    EXPECT_EQ (topBandChildren (dropOntoTopBand ("View")).size(), 2);
    const auto edited = pressInToolBox ("ctrl+z", "the view to be undone",
                                        [] (const Report& r) { return topBandChildren (r) == juce::StringArray ({ "ComboBox" }); });

    // Saved through the File menu's "Save XML" and the dialog.
    chooseFromMenu ("File...", 1, "Save XML", [] (const Report& r) { return showsFileDialog (r, "Save"); });
    acceptFileName ("Save", "edited.xml");

    const auto saved = layouts.getChildFile ("edited.xml");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (saved.loadFileAsData (bytes));
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), static_cast<int> (bytes.getSize()) - 1);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text.substring (0, 80);
    ASSERT_GE (bytes.getSize(), 2u);
    EXPECT_EQ (bytes[bytes.getSize() - 1], 0);
    EXPECT_NE (bytes[bytes.getSize() - 2], 0);

    // The saved file holds the edited layout: magic_xml with one combo box in the top band.
    const auto expected = edited.layout();
    auto withoutTheBox = expected.createCopy();
    withoutTheBox.getChild (0).removeAllChildren (nullptr);
    EXPECT_TRUE (withoutTheBox.isEquivalentTo (original));
    EXPECT_EQ (topBandChildren (edited), juce::StringArray ({ "ComboBox" }));
    const auto savedTree = juce::ValueTree::fromXml (text);
    EXPECT_TRUE (savedTree.getChildWithName (vantor::IDs::view).isEquivalentTo (expected)) << text;

    // A later edit, then "Load XML" of the saved file asks about the edit first; discarded, the saved
    // layout comes back, tree rows included.
    EXPECT_EQ (topBandChildren (dropOntoTopBand ("View")).size(), 2);
    chooseFromMenu ("File...", 0, "Load XML", [] (const Report& r) { return showsFileDialog (r, "Load"); });
    acceptFileName ("Load", "edited.xml");
    answerUnsavedEdits ("Discard");

    const auto loaded = waitFor ("the saved layout", [&] (const Report& r) { return r.layout().isEquivalentTo (expected); });
    EXPECT_TRUE (loaded.layout().isEquivalentTo (expected));
    EXPECT_TRUE (loaded.rows().contains (" View")) << loaded.rows().joinIntoString (", ");
    EXPECT_EQ (loaded.rows().indexOf ("0/1 View"), -1) << loaded.rows().joinIntoString (", ");

    // Detached through the View menu, the tool box is dragged by its title away from the window.
    chooseFromMenu ("View...", 2, "Detached", [] (const Report& r) { return r.value ("position") == "detached"; });
    const auto docked = read().rect ({ "toolbox" });
    const auto window = read().rect ({ "window" });
    juce::Thread::sleep (300);
    const auto isBesideTheWindow = [&] (const Report& r) { return r.rect ({ "toolbox" }).getX() > window.getRight(); };

    drag ({ docked.getCentreX(), docked.getY() + 10 }, { window.getRight() + 20 + docked.getWidth() / 2, window.getY() + 40 });
    const auto moved = waitFor ("the tool box to move", isBesideTheWindow);
    EXPECT_EQ (moved.rect ({ "toolbox" }).getWidth(), docked.getWidth());
    savePicture ("toolbox-detached.png");
}

TEST_F (ToolBoxEndToEnd, UndoAfterALoadAndAClearTakesBackOnlyWhatTheUserDid)
{
    // A layout without a stylesheet, loaded through the File menu: the builder gives it the default
    // stylesheet itself, and no undo step takes that back.
    const auto loaded = loadPlainLayout();
    EXPECT_EQ (loaded.find ({ "undo" })[1], "0") << "the history starts empty after a load";

    pressInToolBox ("ctrl+z", "the key to be taken", [] (const Report&) { return true; });
    juce::Thread::sleep (500);
    const auto afterUndo = read();
    EXPECT_TRUE (afterUndo.layout().isEquivalentTo (loaded.layout()));
    EXPECT_EQ (afterUndo.find ({ "undo" })[1], "0");

    // A palette drop, then Clear from the File menu (asking about the drop first), then one command+Z:
    // the cleared layout comes back with the drop still in it; a second takes the drop back.
    EXPECT_EQ (topBandChildren (dropOntoTopBand ("ComboBox")), juce::StringArray ({ "ComboBox" }));
    chooseFromMenu ("File...", 3, "Clear", asksAboutUnsavedEdits);
    answerUnsavedEdits ("Discard");
    waitFor ("the layout to be cleared", [] (const Report& r) { return r.layout().getNumChildren() == 0; });
    pressInToolBox ("ctrl+z", "the clear to be undone",
                    [] (const Report& r) { return topBandChildren (r) == juce::StringArray ({ "ComboBox" }); });
    const auto withoutTheDrop = pressInToolBox ("ctrl+z", "the drop to be undone",
                                                [] (const Report& r) { return r.layout().getNumChildren() == 2 && topBandChildren (r).isEmpty(); });
    EXPECT_TRUE (withoutTheDrop.layout().isEquivalentTo (loaded.layout()));
}

TEST_F (ToolBoxEndToEnd, EditTheGainSlidersColourAndNumberInThePropertiesEditorUndoSaveAndLoad)
{
    // magic_xml's gain slider, five levels down: the value band's row, its column, band, cell.
    const juce::String slider ("1/1/0/0/0");
    const auto original = latest.layout();
    const auto originalSlider = nodeAt (original, slider);
    ASSERT_EQ (originalSlider.getType().toString(), "Slider");
    ASSERT_EQ (originalSlider["slider-track"].toString(), "30333C");
    ASSERT_EQ (originalSlider["min-value"].toString(), "1");

    const auto sliderOf = [&] (const Report& r) { return nodeAt (r.layout(), slider); };

    // A click on the slider in the layout selects it for the properties editor.
    clickAndWaitFor (latest.rect ({ "item", slider }).getCentre(), "the slider to be selected",
                     [&] (const Report& r) { return r.value ("selected") == slider; });

    // A click on the triangle of the "Slider" header opens the section.
    const auto opensSection = [] (const Report& r) { return r.find ({ "section", "Slider" })[2] == "open"; };
    const auto header = waitFor ("the Slider section", [] (const Report& r) { return ! r.rect ({ "section", "Slider" }).isEmpty(); })
                            .rect ({ "section", "Slider" });
    ASSERT_FALSE (header.isEmpty());
    clickAndWaitFor ({ header.getX() + header.getHeight() / 2, header.getCentreY() }, "the section to open", opensSection);

    // The number: a click on the value of "min-value" edits it, the typed text goes in with Return.
    const auto minimumRow = scrollPropertiesUntil ("the min-value row", [] (const Report& r) { return ! propertyRow (r, "min-value").isEmpty(); });
    EXPECT_EQ (propertyRow (minimumRow, "min-value")[2], "1");
    EXPECT_EQ (propertyRow (minimumRow, "min-value")[3], "node");
    savePicture ("properties-editor.png");

    const auto numberSet = [&] (const Report& r) { return sliderOf (r)["min-value"].toString() == "5"; };
    typeInto (minimumRow.rect ({ "property", "min-value" }).getCentre(), "5", "Return", "min-value 5", numberSet);

    // The colour: a press on the value of "slider-track" opens the colour panel beside it; a click in
    // the colour square picks a colour, "X" closes the panel.
    const auto trackRow = scrollPropertiesUntil ("the slider-track row", [] (const Report& r) { return ! propertyRow (r, "slider-track").isEmpty(); });
    EXPECT_EQ (propertyRow (trackRow, "slider-track")[2], "30333C");
    giveTheKeyboardToTheToolBox();
    const auto panel = clickAndWaitFor (trackRow.rect ({ "property", "slider-track" }).getCentre(), "the colour panel",
                                        [] (const Report& r) { return ! r.rect ({ "colourspace" }).isEmpty(); });
    EXPECT_TRUE (panel.rect ({ "callout" }).intersects (trackRow.rect ({ "property", "slider-track" }).expanded (80, 0)))
        << "the panel opens beside its row";

    const auto square = panel.rect ({ "colourspace" });
    const auto colourPicked = [&] (const Report& r) { return sliderOf (r)["slider-track"].toString() != "30333C"; };
    const auto picked = clickAndWaitFor ({ square.getX() + square.getWidth() * 3 / 4, square.getY() + square.getHeight() / 4 },
                                         "a colour to be picked", colourPicked);
    const auto pickedText = sliderOf (picked)["slider-track"].toString();
    EXPECT_EQ (pickedText.length(), 8) << pickedText;
    EXPECT_TRUE (pickedText.containsOnly ("0123456789ABCDEF")) << pickedText;
    EXPECT_TRUE (pickedText.startsWith ("FF")) << pickedText;
    savePicture ("colour-callout.png");

    clickAndWaitFor (picked.rect ({ "button", "callout", "X" }).getCentre(), "the colour panel to close",
                     [] (const Report& r) { return r.rect ({ "callout" }).isEmpty(); });

    // Each edit undoes on its own: first the colour, then the number, and the slider is as it was.
    const auto colourUndone = [&] (const Report& r)
    {
        return sliderOf (r)["slider-track"].toString() == "30333C" && sliderOf (r)["min-value"].toString() == "5";
    };
    pressInToolBox ("ctrl+z", "the colour to be undone", colourUndone);
    const auto bothUndone = [&] (const Report& r) { return sliderOf (r).isEquivalentTo (originalSlider); };
    const auto undone = pressInToolBox ("ctrl+z", "the number to be undone", bothUndone);

    // The rows show the undone value once they have refreshed, which can come after the node's change.
    const auto rowUndone = waitFor ("the slider-track row to show the undone colour",
                                    [] (const Report& r) { return propertyRow (r, "slider-track")[2] == "30333C"; });
    EXPECT_EQ (propertyRow (rowUndone, "slider-track")[2], "30333C");
    EXPECT_TRUE (undone.layout().isEquivalentTo (original));

    // Redone, both edits are back; "Save XML" writes them.
    pressInToolBox ("ctrl+shift+z", "the number to be redone", [&] (const Report& r) { return numberSet (r) && ! colourPicked (r); });
    const auto edited = pressInToolBox ("ctrl+shift+z", "the colour to be redone",
                                        [&] (const Report& r) { return numberSet (r) && sliderOf (r)["slider-track"].toString() == pickedText; });

    chooseFromMenu ("File...", 1, "Save XML", [] (const Report& r) { return showsFileDialog (r, "Save"); });
    acceptFileName ("Save", "gain.xml");

    const auto saved = juce::ValueTree::fromXml (layouts.getChildFile ("gain.xml").loadFileAsString());
    const auto savedSlider = nodeAt (saved.getChildWithName (vantor::IDs::view), slider);
    EXPECT_EQ (savedSlider["slider-track"].toString(), pickedText);
    EXPECT_EQ (savedSlider["min-value"].toString(), "5");
    EXPECT_TRUE (saved.getChildWithName (vantor::IDs::view).isEquivalentTo (edited.layout()));

    // Another undo, then "Load XML" of the saved file (discarding that undo) brings both edits back.
    pressInToolBox ("ctrl+z", "the colour to be undone again", [&] (const Report& r) { return ! colourPicked (r); });
    chooseFromMenu ("File...", 0, "Load XML", [] (const Report& r) { return showsFileDialog (r, "Load"); });
    acceptFileName ("Load", "gain.xml");
    answerUnsavedEdits ("Discard");

    const auto loaded = waitFor ("the saved layout", [&] (const Report& r) { return r.layout().isEquivalentTo (edited.layout()); });
    EXPECT_EQ (sliderOf (loaded)["slider-track"].toString(), pickedText);
}

TEST_F (ToolBoxEndToEnd, ShowingAClassInThePropertiesEditorWritesNothingAnUndoCouldTakeBack)
{
    const auto loaded = loadPlainLayout();
    const auto stylesheet = loaded.value ("stylesheet");
    ASSERT_TRUE (stylesheet.contains ("<Classes")) << stylesheet;

    EXPECT_EQ (topBandChildren (dropOntoTopBand ("ComboBox")), juce::StringArray ({ "ComboBox" }));
    EXPECT_EQ (read().find ({ "undo" })[1], "1");

    // A click on the node selector opens its menu and gives it the keyboard; Escape closes the menu.
    const auto selector = read().rect ({ "selector" });
    ASSERT_FALSE (selector.isEmpty());
    focusByClicking (selector.getCentre(), "the keyboard in the node selector", [] (const Report& r)
    {
        return r.value ("focus").contains ("ComboBox") && r.value ("keyboard") == "toolbox";
    });
    juce::Thread::sleep (300);
    xdotool ({ "key", "Escape" });
    waitFor ("the selector's menu to close", [] (const Report& r) { return r.rect ({ "menuitem", "0" }).isEmpty(); });

    // The down arrow shows the selector's entries in turn, types and nodes first, until a class shows.
    auto shown = read();

    for (int press = 0; press < 80 && ! shown.value ("selector").startsWith ("Class: "); ++press)
    {
        const auto before = shown.value ("selector");
        xdotool ({ "key", "Down" });
        shown = waitFor ("the next entry", [&] (const Report& r) { return r.value ("selector") != before; });
    }

    ASSERT_TRUE (shown.value ("selector").startsWith ("Class: ")) << shown.value ("selector");
    const auto classRows = waitFor ("the class's rows", [] (const Report& r) { return ! r.rect ({ "properties" }).isEmpty(); });

    // Shown, the class has gained nothing, and the drop is still the one undo step there is.
    EXPECT_EQ (classRows.value ("stylesheet"), stylesheet);
    EXPECT_EQ (classRows.find ({ "undo" })[1], "1");

    const auto undone = pressInToolBox ("ctrl+z", "the drop to be undone", [] (const Report& r) { return topBandChildren (r).isEmpty(); });
    EXPECT_TRUE (undone.layout().isEquivalentTo (loaded.layout()));
    EXPECT_EQ (undone.value ("stylesheet"), stylesheet);
}

TEST_F (ToolBoxEndToEnd, UnderAWindowManagerTheToolBoxMovesMinimisesAndComesBackWithItsWindow)
{
    for (const auto* tool : { "/usr/bin/openbox", "/usr/bin/wmctrl" })
        if (! juce::File (tool).existsAsFile())
            GTEST_SKIP() << tool << " is missing (tools/install-deps.sh installs it)";

    ASSERT_TRUE (server.startWindowManager()) << "openbox did not start on " << display;
    const DisplayWindows windows (display);
    ASSERT_TRUE (windows.isOpen());

    const juce::String editedTitle ("layout editor demo");
    const juce::String toolBoxTitle ("layout editor demo - layout editor");
    unsigned long edited = 0, toolBox = 0;
    const auto managed = [&]
    {
        return waitUntil ([&]
        {
            edited = windows.find (editedTitle);
            toolBox = windows.find (toolBoxTitle);
            return edited != 0 && toolBox != 0 && windows.isManaged (edited) && windows.isManaged (toolBox);
        });
    };

    // openbox takes the windows that are there into its frames: the tool box stays the window's own.
    ASSERT_TRUE (managed()) << "openbox took the demo's window and its tool box";
    EXPECT_TRUE (waitUntil ([&] { return windows.transientFor (toolBox) == edited; }));

    // A program started while a window manager runs, as users start them: JUCE asks it then to leave
    // the windows undecorated, so the tool box stands exactly beside the window.
    demo.stop();
    startDemo();
    ASSERT_TRUE (managed());
    EXPECT_EQ (windows.transientFor (toolBox), edited);

    const auto id = "0x" + juce::String::toHexString (static_cast<juce::int64> (edited));
    const auto docked = [] (const Report& r)
    {
        const auto window = r.rect ({ "window" });
        const auto box = r.rect ({ "toolbox" });
        return ! window.isEmpty() && box.getRight() == window.getX() && box.getY() == window.getY();
    };

    // Moved by the window manager, the window takes the tool box along.
    run ({ "wmctrl", "-i", "-r", id, "-e", "0,620,60,-1,-1" });
    const auto moved = waitFor ("the tool box beside the moved window", [&] (const Report& r)
    {
        return r.rect ({ "window" }).getPosition() == juce::Point<int> (620, 60) && docked (r);
    });
    EXPECT_EQ (moved.rect ({ "toolbox" }).getPosition(), juce::Point<int> (340, 60));

    // Minimised, it takes the tool box with it; brought back, it brings the tool box back beside it.
    xdotool ({ "windowminimize", id });
    EXPECT_TRUE (waitUntil ([&] { return ! windows.isViewable (edited) && ! windows.isViewable (toolBox); }))
        << "the tool box stays on the screen of a minimised window";

    run ({ "wmctrl", "-i", "-a", id });
    EXPECT_TRUE (waitUntil ([&] { return windows.isViewable (edited) && windows.isViewable (toolBox); }))
        << "the tool box stays hidden once its window is back";
    EXPECT_TRUE (docked (waitFor ("the tool box beside the window brought back", docked)));
    EXPECT_EQ (windows.transientFor (toolBox), edited);

    demo.stop();
}
