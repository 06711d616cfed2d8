// The tree editor and the palette driven by the mouse as JUCE delivers it: events go into the
// window's peer, the tree view and the list box start their drags, and JUCE's drag and drop finds
// the row or item under the pointer. Needs a display (tools/run-tests.sh starts Xvfb).

#include "../EngineFixture.h"
#include "../PeerMouse.h"

#include <vantor_gui_magic/Editor/vantor_GUITreeEditor.h>
#include <vantor_gui_magic/Editor/vantor_Palette.h>
#include <vantor_gui_magic/Editor/vantor_ToolBox.h>
#include <vantor_gui_magic/Core/vantor_Identifiers.h>

namespace
{
    constexpr auto layout = R"(<magic><View>
            <TestItem id="a"/>
            <TestItem id="b"/>
            <View id="box"><TestItem id="inner"/></View>
            <TestItem id="c"/>
        </View></magic>)";

    /** The editor's window as the tool box is one: the container drags start in, holding the layout,
        the tree and the palette side by side.
    */
    class EditorWindow : public juce::Component,
                         public juce::DragAndDropContainer
    {
    public:
        EditorWindow (juce::Component& layoutParent, vantor::MagicGUIBuilder& builder)
            : tree (builder), palette (builder)
        {
            addAndMakeVisible (layoutParent);
            addAndMakeVisible (tree);
            addAndMakeVisible (palette);
            layoutParent.setBounds (0, 0, 300, 400);
            tree.setBounds (300, 0, 220, 400);
            palette.setBounds (520, 0, 180, 400);
        }

        vantor::GUITreeEditor tree;
        vantor::Palette palette;
    };

    /** What the builder tells the tool box, passed on to the window's tree and palette. */
    class ForwardingToolBox : public vantor::ToolBox
    {
    public:
        ForwardingToolBox (EditorWindow& windowToUse, vantor::MagicGUIBuilder& builderToUse)
            : window (windowToUse), builder (builderToUse) {}

        void stateWasReloaded() override
        {
            window.tree.updateTree();
            window.palette.update();
            builder.updateComponents();
        }

        void setSelectedNode (const juce::ValueTree& node) override
        {
            window.tree.setSelectedNode (node);
        }

        void setNodeToEdit (const juce::ValueTree&) override {}

    private:
        EditorWindow& window;
        vantor::MagicGUIBuilder& builder;
    };

    /** A layout in edit mode with the tree and palette beside it in a window on the desktop, and a
        mouse that presses, moves and releases the left button at points of the window.
    */
    class EditorSession : public EngineHarness
    {
    public:
        EditorSession()
        {
            build (layout, 300, 400);
            builder->setEditMode (true);

            window = std::make_unique<EditorWindow> (parent, *builder);
            window->setBounds (40, 40, 700, 400);
            window->addToDesktop (0);
            window->setVisible (true);
            mouse.setPeer (window->getPeer());

            vantor::ToolBox::setFactory ([this] (juce::Component&, vantor::MagicGUIBuilder& b, const juce::String&)
            {
                return std::make_unique<ForwardingToolBox> (*window, b);
            });
            builder->attachToolboxToWindow (*window);

            for (int i = 0; i < 40 && builder->getToolbox() == nullptr; ++i)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

            builder->getToolbox()->stateWasReloaded();
            window->tree.setSelectedNode (node ("inner"));
            builder->getUndoManager().clearUndoHistory();
            settle();
        }

        ~EditorSession()
        {
            vantor::ToolBox::setFactory ({});
            builder.reset();
            window->removeFromDesktop();
        }

        bool isOpen() const noexcept    { return mouse.getPeer() != nullptr && builder->getToolbox() != nullptr; }

        juce::ValueTree node (const juce::String& id) const
        {
            auto* item = builder->findGuiItemWithId (id);
            return item != nullptr ? item->getConfigNode() : juce::ValueTree();
        }

        juce::TreeView& treeView() const
        {
            return *dynamic_cast<juce::TreeView*> (window->tree.getChildComponent (0));
        }

        /** Where in the window a node's row is: its fraction of the row's height from the top (0.5 is
            the middle), a little right of where the row's text begins.
        */
        juce::Point<float> rowPoint (const juce::ValueTree& rowNode, float fromTop = 0.5f) const
        {
            auto* row = window->tree.findRow (rowNode, false);
            EXPECT_NE (row, nullptr) << rowNode.getType().toString();

            if (row == nullptr)
                return {};

            const auto area = row->getItemPosition (true).withHeight (row->getItemHeight()); // without its sub-rows
            const auto point = juce::Point<float> (static_cast<float> (area.getX() + 30),
                                                   static_cast<float> (area.getY()) + fromTop * static_cast<float> (area.getHeight()));
            return window->getLocalPoint (&treeView(), point);
        }

        juce::Point<float> itemCentre (const juce::String& id) const
        {
            auto* item = builder->findGuiItemWithId (id);
            EXPECT_NE (item, nullptr) << id;
            return item != nullptr ? window->getLocalArea (item, item->getLocalBounds()).getCentre().toFloat()
                                   : juce::Point<float>();
        }

        juce::Point<float> paletteRow (const juce::String& type) const
        {
            auto* list = dynamic_cast<juce::ListBox*> (window->palette.getChildComponent (0));
            const auto row = window->palette.getListModel().names.indexOf (type);
            EXPECT_GE (row, 0) << type;
            return window->getLocalArea (list, list->getRowPosition (row, true)).getCentre().toFloat();
        }

        void click (juce::Point<float> at)
        {
            mouse.press (at);
            mouse.release (at);
            settle();
        }

        /** Presses at one point, moves in steps to the other and releases there. */
        void drag (juce::Point<float> from, juce::Point<float> to)
        {
            mouse.press (from);

            for (int step = 1; step <= 4; ++step)
                mouse.moveTo (from + (to - from) * (static_cast<float> (step) / 4.0f));

            mouse.release (to);

            for (int i = 0; i < 40 && window->isDragAndDropActive(); ++i)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

            EXPECT_FALSE (window->isDragAndDropActive());
            settle();
        }

        /** Lets the tree view place its rebuilt rows, as it does on a later message-loop turn. */
        static void settle()
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }

        juce::String childIds (const juce::ValueTree& parentNode) const
        {
            juce::StringArray ids;

            for (const auto& child : parentNode)
                ids.add (child.getProperty (vantor::IDs::id, child.getType().toString()).toString());

            return ids.joinIntoString (" ");
        }

        std::unique_ptr<EditorWindow> window;

    private:
        PeerMouse mouse;
    };

    class EditorMouse : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
                GTEST_SKIP() << "needs a display (tools/run-tests.sh starts Xvfb)";
        }
    };

    const juce::ValueTree& selectedRowNode (const juce::TreeView& view)
    {
        static const juce::ValueTree none;
        auto* row = view.getNumSelectedItems() == 1 ? dynamic_cast<vantor::GUITreeEditor::GuiTreeItem*> (view.getSelectedItem (0)) : nullptr;
        return row != nullptr ? row->getNode() : none;
    }
}

TEST_F (EditorMouse, ClickingARowSelectsItsNodeAndClickingAnItemSelectsItsRow)
{
    EditorSession session;
    ASSERT_TRUE (session.isOpen());

    session.click (session.rowPoint (session.node ("b")));
    EXPECT_EQ (session.builder->getSelectedNode(), session.node ("b"));

    session.click (session.itemCentre ("c"));
    EXPECT_EQ (session.builder->getSelectedNode(), session.node ("c"));
    EXPECT_EQ (selectedRowNode (session.treeView()), session.node ("c"));

    session.builder->setEditMode (false);
    EXPECT_EQ (session.treeView().getNumSelectedItems(), 0) << "leaving edit mode drops the selection in the tree too";
}

TEST_F (EditorMouse, DraggingRowsMovesNodesWithUndoAndRedo)
{
    EditorSession session;
    ASSERT_TRUE (session.isOpen());

    auto rootNode = session.builder->getGuiRootNode();
    auto& undo = session.builder->getUndoManager();

    // Down within its parent, onto the top of c's row: just before c.
    session.drag (session.rowPoint (session.node ("a")), session.rowPoint (session.node ("c"), 0.1f));
    EXPECT_EQ (session.childIds (rootNode), "b box a c");
    EXPECT_EQ (selectedRowNode (session.treeView()), session.node ("a")) << "the moved node stays selected";

    // Up, onto the bottom half of b's row: just after b.
    session.drag (session.rowPoint (session.node ("c")), session.rowPoint (session.node ("b"), 0.9f));
    EXPECT_EQ (session.childIds (rootNode), "b c box a");

    // Into a View, between its rows.
    session.drag (session.rowPoint (session.node ("b")), session.rowPoint (session.node ("inner"), 0.9f));
    EXPECT_EQ (session.childIds (rootNode), "c box a");
    EXPECT_EQ (session.childIds (session.node ("box")), "inner b");
    EXPECT_NE (session.builder->findGuiItemWithId ("b"), nullptr) << "and built there";

    undo.undo();
    EXPECT_EQ (session.childIds (rootNode), "b c box a");
    undo.undo();
    undo.undo();
    EXPECT_EQ (session.childIds (rootNode), "a b box c");
    EXPECT_FALSE (undo.canUndo()) << "one undo step per drag";

    undo.redo();
    undo.redo();
    undo.redo();
    EXPECT_EQ (session.childIds (rootNode), "c box a");
    EXPECT_EQ (session.childIds (session.node ("box")), "inner b");
}

TEST_F (EditorMouse, ARowDroppedOntoItselfOrItsOwnViewChangesNothing)
{
    EditorSession session;
    ASSERT_TRUE (session.isOpen());

    const auto before = session.builder->getConfigTree().toXmlString();
    auto rootNode = session.builder->getGuiRootNode();

    session.drag (session.rowPoint (rootNode), session.rowPoint (session.node ("inner"), 0.9f));
    session.drag (session.rowPoint (session.node ("box")), session.rowPoint (session.node ("inner"), 0.9f));
    session.drag (session.rowPoint (session.node ("box")), session.rowPoint (session.node ("box"), 0.1f));

    EXPECT_EQ (session.builder->getConfigTree().toXmlString(), before);
    EXPECT_FALSE (session.builder->getUndoManager().canUndo());
}

TEST_F (EditorMouse, PaletteEntriesDropOntoTheTreeAndOntoBuiltItems)
{
    EditorSession session;
    ASSERT_TRUE (session.isOpen());

    auto rootNode = session.builder->getGuiRootNode();

    session.drag (session.paletteRow ("TestItem"), session.rowPoint (session.node ("inner"), 0.1f));
    EXPECT_EQ (session.childIds (session.node ("box")), "TestItem inner") << "into the tree, where it was dropped";

    session.drag (session.paletteRow ("View"), session.itemCentre ("c"));
    EXPECT_EQ (session.childIds (rootNode), "a b box View c") << "onto a built item, just before it";

    session.drag (session.paletteRow ("TestItem"), session.itemCentre ("inner"));
    EXPECT_EQ (session.childIds (session.node ("box")), "TestItem TestItem inner");

    ASSERT_NE (session.window->tree.findRow (rootNode.getChild (3), false), nullptr) << "the tree shows the new nodes";
    EXPECT_EQ (session.builder->getUndoManager().getNumActionsInCurrentTransaction(), 1);
}
