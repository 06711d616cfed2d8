// The GUI tree editor and the palette without a window: rows, names, the tree following the layout,
// selection in both directions, and the texts the palette drags.

#include "../EngineFixture.h"

#include <vantor_gui_magic/Editor/vantor_GUITreeEditor.h>
#include <vantor_gui_magic/Editor/vantor_Palette.h>
#include <vantor_gui_magic/Editor/vantor_ToolBoxColours.h>
#include <vantor_gui_magic/Core/vantor_Identifiers.h>

namespace
{
    using Row = vantor::GUITreeEditor::GuiTreeItem;

    // Styles comes first, so the root View is child 1 of magic. Within it a is 0, box is 1 and c
    // is 2; deep is child 1 of box, and d is child 0 of deep. The row names and drop indexes
    // expected below follow from these positions.
    constexpr auto layout = R"(<magic><Styles/><View>
            <TestItem id="a"/>
            <View id="box"><TestItem id="b"/><View id="deep"><TestItem id="d"/></View></View>
            <TestItem id="c"/>
        </View></magic>)";

    class TreeEditorFixture : public EngineFixture
    {
    protected:
        void SetUp() override
        {
            build (layout);
            editor = std::make_unique<vantor::GUITreeEditor> (*builder);
            // Without a size the tree view would have no visible area to place rows in or to
            // scroll.
            editor->setSize (280, 400);
            editor->updateTree();
        }

        void TearDown() override
        {
            // The editor was made from the builder, so it goes first, while the builder still
            // exists.
            editor.reset();
        }

        // Looks the node up afresh on each call. A ValueTree shares its data, so setting a
        // property on the result changes the layout itself, which is how the tests trigger a
        // rebuild. An unknown id gives an invalid tree.
        juce::ValueTree node (const juce::String& id) const
        {
            auto* item = builder->findGuiItemWithId (id);
            return item != nullptr ? item->getConfigNode() : juce::ValueTree();
        }

        juce::TreeView& treeView() const
        {
            auto* view = dynamic_cast<juce::TreeView*> (editor->getChildComponent (0));
            EXPECT_NE (view, nullptr);
            return *view;
        }

        /** The node of the one selected row, or an invalid tree. */
        juce::ValueTree selectedRowNode() const
        {
            // Several selected rows also give an invalid tree, so a match with a node proves that
            // it is the only selection.
            if (treeView().getNumSelectedItems() != 1)
                return {};

            auto* row = dynamic_cast<Row*> (treeView().getSelectedItem (0));
            return row != nullptr ? row->getNode() : juce::ValueTree();
        }

        /** The tree view places its rows and restores its scroll position on a later message-loop turn. */
        static void layOutRows()
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }

        // Passing false keeps findRow from opening rows on the way, so the row of a node whose
        // parents were not opened is not found.
        Row* row (const juce::String& id) const
        {
            return editor->findRow (node (id), false);
        }

        std::unique_ptr<vantor::GUITreeEditor> editor;
    };
}

TEST (GuiTreeRowText, TypeThenIdThenCaption)
{
    // An empty id is left out, but a caption counts as soon as the property exists: an empty one
    // still adds the colon and space.
    const struct { juce::ValueTree node; const char* text; } cases[] = {
        { juce::ValueTree ("Slider"),                                              "Slider" },
        { juce::ValueTree ("Slider", { { "id", "gain" }, { "caption", "Gain" } }), "Slider (gain): Gain" },
        { juce::ValueTree ("Slider", { { "id", "" } }),                            "Slider" },
        { juce::ValueTree ("Slider", { { "caption", "" } }),                       "Slider: " },
        { juce::ValueTree ("View", { { "caption", "Tab" } }),                      "View: Tab" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Row::getRowText (c.node), c.text);
}

TEST_F (TreeEditorFixture, ShowsTheLayoutsViewWithRowsNamedByTypeAndIndex)
{
    ASSERT_EQ (editor->getValueTree(), builder->getGuiRootNode());
    auto* root = treeView().getRootItem();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getUniqueName(), "View(1)");
    EXPECT_EQ (root->getNumSubItems(), 0) << "rows are made when their parent first opens";

    auto* d = editor->findRow (node ("d"), true);
    ASSERT_NE (d, nullptr);
    // Each part is a row's type and its index in the parent node, from the root down: View(1)
    // after Styles, View(1) for box, View(1) for deep, then TestItem(0).
    EXPECT_EQ (d->getUniqueName(), "View(1)|View(1)|View(1)|TestItem(0)");
    EXPECT_EQ (root->getNumSubItems(), 3);

    auto* box = root->getSubItem (1);
    // Closing and reopening must not build the rows again; the check compares row pointers, not
    // names.
    box->setOpen (false);
    box->setOpen (true);
    EXPECT_EQ (box->getSubItem (1)->getSubItem (0), d) << "a row opened again keeps its rows";

    vantor::MagicGUIState emptyState;
    vantor::MagicGUIBuilder emptyBuilder (emptyState);
    vantor::GUITreeEditor empty (emptyBuilder);
    empty.updateTree();
    EXPECT_FALSE (empty.getValueTree().isValid()) << "a layout without a View shows nothing";
    // No expectation follows: with no root row to search, the call only has to return.
    empty.setSelectedNode (node ("a"));
}

TEST_F (TreeEditorFixture, SelectingInTheTreeSelectsInTheBuilderAndTheReverseStaysQuiet)
{
    editor->setSelectedNode (node ("d"));
    EXPECT_EQ (selectedRowNode(), node ("d")) << "the rows down to it are opened";
    EXPECT_FALSE (builder->getSelectedNode().isValid()) << "the builder is not called back";

    // The second true deselects the other rows. The row for b exists already, because reaching d
    // opened box.
    row ("b")->setSelected (true, true);
    EXPECT_EQ (builder->getSelectedNode(), node ("b"));
    EXPECT_EQ (selectedRowNode(), node ("b"));

    editor->setSelectedNode (builder->getGuiRootNode());
    EXPECT_EQ (selectedRowNode(), node ("b")) << "the shown node itself is not selected from outside";

    // The new node has a type that occurs in the layout but is no part of it, so it matches no row
    // and the selection stays as it was.
    editor->setSelectedNode (juce::ValueTree ("TestItem"));
    EXPECT_EQ (selectedRowNode(), node ("b")) << "a node outside the tree selects nothing";

    editor->setSelectedNode ({});
    EXPECT_EQ (treeView().getNumSelectedItems(), 0) << "no node, no row";

    // A click on the root row does reach the builder, although the builder's side cannot select
    // that row.
    treeView().getRootItem()->setSelected (true, true);
    EXPECT_EQ (builder->getSelectedNode(), builder->getGuiRootNode());
    // Any property change rebuilds the rows; the caption is merely a handy one to change.
    node ("a").setProperty (vantor::IDs::caption, "A", nullptr);
    EXPECT_EQ (selectedRowNode(), builder->getGuiRootNode()) << "the root row stays selected through a rebuild";

    // The rebuild takes its selection from the builder, not from the rows it replaces, so clearing
    // the builder first leaves no row selected.
    builder->setSelectedNode ({});
    node ("a").setProperty (vantor::IDs::caption, "B", nullptr);
    EXPECT_EQ (treeView().getNumSelectedItems(), 0) << "a rebuild shows what the builder has selected now";
}

TEST_F (TreeEditorFixture, FollowsTheLayoutKeepingOpenRowsScrollAndSelection)
{
    // Low enough that the seven opened rows do not fit and the view can scroll.
    editor->setSize (280, 80);
    editor->findRow (node ("d"), true);
    row ("d")->setSelected (true, true);
    layOutRows();
    treeView().getViewport()->setViewPosition (0, 20);
    // Read back because the viewport may limit the position. The assertion after it matters: at 0
    // the later comparison would pass even if scrolling were lost.
    const auto scroll = treeView().getViewport()->getViewPositionY();
    ASSERT_GT (scroll, 0);

    node ("d").setProperty (vantor::IDs::caption, "Deep", nullptr);
    // The scroll position returns only on a later turn of the loop, so it cannot be checked
    // straight after the change.
    layOutRows();
    ASSERT_NE (row ("d"), nullptr) << "the rows open before are open again";
    EXPECT_EQ (Row::getRowText (row ("d")->getNode()), "TestItem (d): Deep");
    EXPECT_EQ (treeView().getViewport()->getViewPositionY(), scroll);
    EXPECT_EQ (selectedRowNode(), node ("d"));

    builder->getGuiRootNode().appendChild (juce::ValueTree ("TestItem", { { "id", "e" } }), nullptr);
    ASSERT_NE (row ("e"), nullptr) << "a new node gets its row";
    EXPECT_EQ (selectedRowNode(), node ("d"));

    // The selected node moves up to the root View: its old name now belongs to no row, and the row
    // that took its place is not selected in its stead.
    builder->draggedItemOnto (node ("d"), builder->getGuiRootNode(), 0);
    EXPECT_EQ (selectedRowNode(), node ("d")) << "the moved node stays selected";
    EXPECT_EQ (builder->getSelectedNode(), node ("d"));
    // The name follows the new place, directly below the root at index 0, so a selection
    // remembered by row name would have been lost.
    EXPECT_EQ (row ("d")->getUniqueName(), "View(1)|TestItem(0)");

    // The edits before the move passed no undo manager, so the move is the step taken back and d
    // returns into deep.
    builder->getUndoManager().undo();
    EXPECT_EQ (selectedRowNode(), node ("d")) << "and after the undo too";

    // The whole tree is replaced, not edited, so the editor has to be told to fetch the new one.
    state.setGuiValueTree (R"(<magic><View><TestItem id="other"/></View></magic>)");
    editor->updateTree();
    EXPECT_EQ (editor->getValueTree().getChild (0).getProperty (vantor::IDs::id).toString(), "other");
}

TEST_F (TreeEditorFixture, ViewRowsTakeDropsAtTheirIndex)
{
    auto* root = editor->findRow (node ("box"), true)->getParentItem();
    auto* box = dynamic_cast<Row*> (root->getSubItem (1));
    auto* a = dynamic_cast<Row*> (root->getSubItem (0));
    // The description "selected" stands for whatever node the builder has selected, which is why a
    // selection is made before each drop.
    const juce::DragAndDropTarget::SourceDetails selected ("selected", nullptr, {});

    // Only a View can hold children, so the row of a TestItem refuses the drop.
    EXPECT_TRUE (box->isInterestedInDragSource (selected));
    EXPECT_FALSE (a->isInterestedInDragSource (selected));
    EXPECT_EQ (a->getDragSourceDescription().toString(), "selected");

    builder->setSelectedNode (node ("c"));
    box->itemDropped (selected, 0);
    EXPECT_EQ (node ("box").indexOf (node ("c")), 0) << "at index 0 it becomes the first child";

    builder->setSelectedNode (node ("a"));
    // With c now inside box, the root holds a at 0 and box at 1. Dropping at 2 means after box;
    // taking a out first moves box to 0, so a ends at 1 and not at 2.
    dynamic_cast<Row*> (editor->findRow (builder->getGuiRootNode(), false))->itemDropped (selected, 2);
    EXPECT_EQ (builder->getGuiRootNode().indexOf (node ("a")), 1) << "moved down, it lands where it was dropped";
}

TEST (Palette, ListsTheBuildersTypesWithViewFirst)
{
    vantor::MagicGUIState state;
    vantor::MagicGUIBuilder builder (state);
    vantor::Palette palette (builder);

    EXPECT_EQ (palette.getListModel().names, juce::StringArray ("View")) << "without element types, still View";

    builder.registerJUCEFactories();
    // The palette keeps its own list of names, so types registered later appear only after an
    // update.
    palette.update();
    EXPECT_EQ (palette.getListModel().names, builder.getFactoryNames());
}

TEST (Palette, DragsTheFirstSelectedTypeAsLayoutText)
{
    vantor::Palette::PaletteListModel rows;
    rows.names = { "View", "Label", "Slider", "TextButton" };

    // The end is exclusive, as in juce::Range: set (2, 3) is row 2 alone and set (1, 4) is rows 1
    // to 3.
    const auto set = [] (int first, int last)
    {
        juce::SparseSet<int> selection;
        selection.addRange ({ first, last });
        return selection;
    };

    // An empty selection reads as row 0, hence View. With four names, row 4 is one past the last
    // and gives an empty text.
    const struct { const char* name; juce::SparseSet<int> rows; juce::String text; } cases[] = {
        { "one row",          set (2, 3), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Slider/>\r\n" },
        { "several rows",     set (1, 4), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Label/>\r\n" },
        { "no row",           {},         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<View/>\r\n" },
        { "past the last row", set (4, 5), "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (rows.getDragSourceDescription (c.rows).toString(), c.text) << c.name;

    // A text with spaces cannot be an XML tag name, so nothing is written for it.
    EXPECT_EQ (vantor::Palette::PaletteListModel::describeType ("not a name"), "");
}

TEST (Palette, PaintsItsRowsAtAnySize)
{
    vantor::Palette::PaletteListModel rows;
    rows.names = { "View", "Slider" };
    // These colours are shared by the whole program, so the test sets the ones it relies on
    // instead of inheriting what another test left.
    vantor::ToolBoxColours::selection = juce::Colour (0xffff8c00);
    vantor::ToolBoxColours::background = juce::Colours::black;

    for (const auto size : { juce::Point<int> (0, 0), { 1, 1 }, { 3, 2 }, { 180, 24 } })
    {
        // An image needs at least one pixel, while the row is still painted at the true size,
        // including 0 x 0.
        juce::Image image (juce::Image::ARGB, juce::jmax (1, size.x), juce::jmax (1, size.y), true);
        juce::Graphics g (image);
        rows.paintListBoxItem (1, g, size.x, size.y, true);
        // Row 5 lies past the two names; a list box may ask for such rows to fill its empty space.
        rows.paintListBoxItem (5, g, size.x, size.y, false);
    }

    juce::Image image (juce::Image::ARGB, 180, 24, true);
    juce::Graphics g (image);
    rows.paintListBoxItem (1, g, 180, 24, true);
    const auto inside = image.getPixelAt (90, 3);
    // The selection colour has red 255 and blue 0, while the black background has both at 0, so
    // this tells filled from unfilled.
    EXPECT_GT (inside.getRed(), inside.getBlue()) << "a selected row is filled in the selection colour";
}

TEST (ToolBoxColours, TheBackgroundIsTheToolBoxWindowsOwn)
{
    juce::Component toolBox;
    toolBox.setColour (juce::ResizableWindow::backgroundColourId, juce::Colours::teal);
    // A wrong value on purpose, so the last check can see that assignFor writes the colour again.
    vantor::ToolBoxColours::selection = juce::Colours::red;

    vantor::ToolBoxColours::assignFor (toolBox);
    EXPECT_EQ (vantor::ToolBoxColours::background, juce::Colours::teal);
    EXPECT_EQ (vantor::ToolBoxColours::selection, juce::Colour (0xffff8c00)) << "the fixed colours are assigned again";
}
