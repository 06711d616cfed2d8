// Measures the layout editor's actions as a user meets them: the edited window on the desktop with
// the tool box docked beside it, on a layout of 1 000 elements and on the largest the loader takes,
// and on those rows inside views nested to the bound that each name 30 recursive classes.
// Each action is timed with the repaints it causes, until both windows have drawn. Needs a display.

#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>
#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Core/vantor_LayoutText.h>
#include <vantor_gui_magic/Editor/vantor_ToolBoxWindow.h>

#include "StepTimer.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace
{
    namespace IDs = vantor::IDs;

    /** Row `row`: a view "row<row>" of sliders "s<row>-<i>", buttons "b<row>-<i>" and labels "l<row>-<i>" in turn. */
    juce::String rowOfControls (int row, int perRow)
    {
        juce::MemoryOutputStream text;
        text << R"(<View id="row)" << row << R"(" caption="row )" << row << R"(">)";

        for (int i = 0; i < perRow; ++i)
        {
            switch (i % 3)
            {
                case 0:  text << R"(<Slider id="s)" << row << "-" << i << R"(" caption="gain"/>)"; break;
                case 1:  text << R"(<TextButton id="b)" << row << "-" << i << R"(" text="on"/>)"; break;
                default: text << R"(<Label id="l)" << row << "-" << i << R"(" text="level"/>)"; break;
            }
        }

        text << "</View>";
        return text.toString();
    }

    /** Rows of controls, each row a view of sliders, buttons and labels: at least the given number of
        elements in all (at most the loader's bound), in rows of the given width. */
    juce::String rowsLayout (int elements, int perRow)
    {
        juce::MemoryOutputStream rows;
        // At least the elements asked for, within the loader's bound (the root and "magic" count too).
        const auto numRows = juce::jlimit (1, (vantor::LayoutText::maxElements - 2) / (perRow + 1),
                                           (elements - 2 + perRow) / (perRow + 1));

        for (int row = 0; row < numRows; ++row)
            rows << rowOfControls (row, perRow);

        return R"(<magic><View id="root" flex-direction="column">)" + rows.toString() + "</View></magic>";
    }

    /** Rows of controls as rowsLayout makes them, shared out among a chain of views nested as deep
        as a layout may go, each view naming the same 30 recursive classes. */
    juce::String recursiveRowsLayout (int elements, int perRow)
    {
        constexpr int classes = 30;
        const int levels = vantor::LayoutText::maxDepth - 4;
        juce::MemoryOutputStream styles, body;
        juce::StringArray names;

        for (int i = 0; i < classes; ++i)
        {
            styles << "<r" << i << R"( border=")" << (i % 3) << R"(" padding=")" << (i % 2) << R"(" recursive="1"/>)";
            names.add ("r" + juce::String (i));
        }

        // Below the root "magic": the style's four nodes, the classes, the root view and the levels.
        const auto rest = elements - classes - levels - 6;
        const auto numRows = juce::jlimit (1, (vantor::LayoutText::maxElements - classes - levels - 6) / (perRow + 1),
                                           (rest + perRow) / (perRow + 1));

        for (int row = 0, level = 0; level < levels; ++level)
        {
            body << R"(<View class=")" << names.joinIntoString (" ") << R"(" flex-direction="column">)";

            for (const auto last = numRows * (level + 1) / levels; row < last; ++row)
                body << rowOfControls (row, perRow);
        }

        for (int level = 0; level < levels; ++level)
            body << "</View>";

        return "<magic><Styles><Style><Classes>" + styles.toString() + R"(</Classes></Style></Styles><View id="root">)"
               + body.toString() + "</View></magic>";
    }

    /** The edited window and its tool box, both on the desktop. */
    struct EditedWindow
    {
        explicit EditedWindow (const juce::String& layout)
        {
            builder.registerJUCELookAndFeels();
            builder.registerJUCEFactories();
            state.setGuiValueTree (layout.toRawUTF8());

            window.setBounds (320, 60, 800, 600);
            window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            window.setVisible (true);
            builder.createGUI (window);
            builder.updateLayout();
            builder.setEditMode (true);

            // Attached as a plug-in's editor attaches it, so that the builder tells it what is selected.
            builder.attachToolboxToWindow (window);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            toolBox = dynamic_cast<vantor::ToolBoxWindow*> (builder.getToolbox());

            if (toolBox != nullptr)
                toolBox->setProblemReporter ([] (const juce::String& title, const juce::String& message)
                {
                    std::printf ("tool box reported: %s: %s\n", title.toRawUTF8(), message.toRawUTF8());
                });

            settle();
        }

        /** Delivers what is queued and draws whatever is waiting to be drawn in both windows. */
        void settle()
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
            drawNow();
        }

        void drawNow()
        {
            for (auto* component : { static_cast<juce::Component*> (&window), static_cast<juce::Component*> (toolBox) })
                if (auto* peer = component != nullptr ? component->getPeer() : nullptr)
                    peer->performAnyPendingRepaintsNow();
        }

        juce::ValueTree node (const juce::String& id) const
        {
            if (auto* item = const_cast<vantor::MagicGUIBuilder&> (builder).findGuiItemWithId (id))
                return item->getConfigNode();

            return {};
        }

        vantor::MagicGUIState state;
        vantor::MagicGUIBuilder builder { state };
        juce::Component window;
        vantor::ToolBoxWindow* toolBox = nullptr;
    };

    /** Times one action with what it draws; prints it beside its goal in milliseconds. */
    void measureAction (EditedWindow& edited, const char* what, double goalMs,
                        const std::function<void()>& prepare, const std::function<void()>& action)
    {
        const auto figures = measureStep (what, 5, [&] { prepare(); edited.settle(); },
                                          [&] { action(); edited.drawNow(); });
        std::printf ("    %.1f ms, goal under %.0f ms: %s\n", figures.median / 1000.0, goalMs,
                     figures.median / 1000.0 < goalMs ? "met" : "MISSED");
    }

    /** The editor's actions on the layout (made for about the given number of elements); with a
        file, loading that file (the layout itself) is measured too, against the build goal. */
    void measureEditor (const juce::String& layout, int elements, double goalMs, const juce::File& smallLayout,
                        const juce::File& layoutFile = {})
    {
        EditedWindow edited (layout);

        if (edited.toolBox == nullptr)
        {
            std::printf ("no tool box was attached\n");
            return;
        }

        auto& builder = edited.builder;
        auto& undo = builder.getUndoManager();
        const auto tree = edited.state.getGuiTree();

        std::printf ("%d elements (%d asked for), tool box attached:\n",
                     vantor::LayoutText::measure (tree).nodes, elements);

        int turn = 0;
        const auto nextSlider = [&] { ++turn; return edited.node ("s" + juce::String (turn % 4) + "-" + juce::String (3 * (turn % 30))); };

        measureAction (edited, "  select a node (properties shown)", goalMs, [] {},
                       [&] { builder.setSelectedNode (nextSlider()); });
        std::printf ("    the properties editor shows %s\n",
                     edited.toolBox->getPropertiesEditor().getPropertyPanel().isEmpty() ? "nothing (not measured)" : "the node's sections");

        measureAction (edited, "  edit a property of the selected node", goalMs, [] {},
                       [&] { auto node = builder.getSelectedNode();
                             undo.beginNewTransaction ("edit");
                             node.setProperty (IDs::caption, "gain " + juce::String (++turn), &undo); });

        measureAction (edited, "  undo", goalMs,
                       [&] { auto node = builder.getSelectedNode();
                             undo.beginNewTransaction ("edit");
                             node.setProperty (IDs::caption, "gain " + juce::String (++turn), &undo);
                             undo.beginNewTransaction(); },
                       [&] { undo.undo(); });

        // The view holding the first rows: the root view, or the outermost of the nested views,
        // so that the edit restyles (nearly) the whole tree.
        measureAction (edited, "  edit a property of the view holding the rows", goalMs,
                       [&] { builder.setSelectedNode (edited.node ("row1").getParent()); },
                       [&] { auto node = builder.getSelectedNode();
                             undo.beginNewTransaction ("edit");
                             node.setProperty (IDs::caption, "rows " + juce::String (++turn), &undo); });

        measureAction (edited, "  move a node into another view", goalMs,
                       [&] { builder.setSelectedNode (nextSlider()); },
                       [&] { builder.draggedItemOnto (builder.getSelectedNode(), edited.node ("row" + juce::String ((turn + 1) % 4))); });

        measureAction (edited, "  delete the selected node", goalMs,
                       [&] { builder.setSelectedNode (nextSlider()); },
                       [&] { edited.toolBox->handleKey (juce::KeyPress (juce::KeyPress::deleteKey)); });

        // The large layout comes back before each load, untimed.
        measureAction (edited, "  load a small layout in its place", goalMs,
                       [&] { edited.state.setGuiValueTree (layout.toRawUTF8());
                             builder.createGUI (edited.window);
                             builder.updateLayout(); },
                       [&] { edited.toolBox->loadLayout (smallLayout); });

        if (layoutFile != juce::File())
            measureAction (edited, "  load the layout itself from its file", 250.0,
                           [&] { edited.toolBox->loadLayout (smallLayout); },
                           [&] { edited.toolBox->loadLayout (layoutFile); });
    }
}

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;

    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::printf ("editor_bench needs a display\n");
        return 1;
    }

    // The editor's settings and autosaves go to a folder of the bench's own.
    const juce::TemporaryFile folder;
    folder.getFile().createDirectory();
    setenv ("XDG_CONFIG_HOME", folder.getFile().getFullPathName().toRawUTF8(), 1);
    const auto smallLayout = folder.getFile().getChildFile ("small.xml");
    smallLayout.replaceWithText (R"(<magic><View><Slider caption="gain"/><TextButton text="on"/></View></magic>)");

    const auto perRow = juce::jmin (vantor::LayoutText::maxChildren - 1, 99);

    for (const auto& [elements, goalMs] : { std::pair<int, double> { 1000, 50.0 }, { vantor::LayoutText::maxElements, 200.0 } })
        measureEditor (rowsLayout (elements, perRow), elements, goalMs, smallLayout);

    // The same rows inside views nested to the bound, each naming 30 recursive classes: four rows,
    // 1 000 elements and the largest the bounds take.
    for (const auto& [elements, goalMs] : { std::pair<int, double> { 450, 50.0 }, { 1000, 50.0 }, { vantor::LayoutText::maxElements, 200.0 } })
    {
        const auto layout = recursiveRowsLayout (elements, perRow);
        const auto layoutFile = folder.getFile().getChildFile ("recursive.xml");
        layoutFile.replaceWithText (layout, false, false, "\n");
        std::printf ("rows in views nested %d deep, each naming 30 recursive classes, %d bytes:\n",
                     vantor::LayoutText::maxDepth - 4, (int) layoutFile.getSize());
        measureEditor (layout, elements, goalMs, smallLayout, layoutFile);
    }

    folder.getFile().deleteRecursively();
    return 0;
}
