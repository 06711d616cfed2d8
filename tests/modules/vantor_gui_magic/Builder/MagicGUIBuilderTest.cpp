/*
 * Drives the builder through whole layouts: a test loads layout text with the fixture's build,
 * then looks up the resulting items by id or by node. The state holds the layout's tree, the
 * builder makes items from it, and the parent component gives them their size. Tests that edit do
 * so on the tree's nodes through the builder and then check the nodes, the items or both.
 */
#include "../EngineFixture.h"

#include <vantor_gui_magic/Core/vantor_Identifiers.h>

namespace
{
    // Two items can be reached here, one directly and one in a nested view; "hidden" is of a
    // registered type but sits below an unregistered one.
    const char* const twoItems = R"(<magic>
          <View id="root-view">
            <TestItem id="first" text="one"/>
            <Unknown id="unknown"><TestItem id="hidden"/></Unknown>
            <View id="inner"><TestItem id="second" text="two"/></View>
          </View>
        </magic>)";

    // Makes no item, so if it ever displaced the fixture's factory, the item "first" would be
    // missing.
    std::unique_ptr<vantor::GuiItem> otherFactory (vantor::LayoutContext&, const juce::ValueTree&)
    {
        return {};
    }
}

TEST_F (EngineFixture, BuildsRegisteredTypesAndSkipsUnknownOnesWithTheirChildren)
{
    build (twoItems);

    auto* first = builder->findGuiItemWithId ("first");
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (dynamic_cast<juce::Label*> (builder->findWidgetWithId ("first"))->getText(), "one");
    EXPECT_NE (builder->findGuiItemWithId ("second"), nullptr);
    EXPECT_EQ (builder->findGuiItemWithId ("unknown"), nullptr);
    EXPECT_EQ (builder->findGuiItemWithId ("hidden"), nullptr);
    EXPECT_EQ (builder->findWidgetWithId ("nothing"), nullptr);
    // An invalid node must find nothing, not an item that happens to have no node.
    EXPECT_EQ (builder->findGuiItem (juce::ValueTree()), nullptr);

    EXPECT_EQ (builder->findWidgetWithId ("first")->getComponentID(), "first");
    EXPECT_NE (dynamic_cast<vantor::RootItem*> (builder->getRootItem()), nullptr);
}

TEST_F (EngineFixture, FirstFactoryOfATypeWinsAndNamesListViewFirst)
{
    // The fixture's own TestItem factory is already in place, so this second registration has to
    // be ignored.
    builder->registerFactory ("TestItem", &otherFactory);
    builder->registerFactory ("Another", &otherFactory);
    build (twoItems);

    EXPECT_NE (builder->findGuiItemWithId ("first"), nullptr);
    // After View the names are in alphabetical order, not in order of registration: Another was
    // registered last. The doubly registered TestItem is listed once.
    EXPECT_EQ (builder->getFactoryNames(), juce::StringArray ({ "View", "Another", "TestItem" }));
}

TEST_F (EngineFixture, UpdatingAgainKeepsItemsUntilANewLayoutIsLoaded)
{
    build (twoItems);
    auto* first = builder->findGuiItemWithId ("first");

    parent.setSize (400, 300);
    builder->updateComponents();
    // The same address means the item was kept and only laid out again, not rebuilt.
    EXPECT_EQ (builder->findGuiItemWithId ("first"), first);
    EXPECT_EQ (builder->getRootItem()->getBounds(), juce::Rectangle<int> (0, 0, 400, 300));

    state.setGuiValueTree (R"(<magic><View><TestItem id="replacement"/></View></magic>)");
    builder->updateComponents();
    EXPECT_EQ (builder->findGuiItemWithId ("first"), nullptr);
    EXPECT_NE (builder->findGuiItemWithId ("replacement"), nullptr);
}

TEST_F (EngineFixture, BadLayoutTextsNeverCrash)
{
    // Covers null and empty text, text that is not XML, unclosed elements, a foreign root element,
    // and well-formed layouts with property values or styles that mean nothing.
    const char* const texts[] =
    {
        nullptr, "", "not xml", "<magic>", "<magic><View><View><View/></View>", "<other/>",
        "<magic><View display=\"tabbed\" flex-direction=\"sideways\" margin=\"1,2,3,4,5\" pos-x=\"%\" "
            "scroll-mode=\"scroll\" repaint-hz=\"-5\"><TestItem pos-width=\"abc%\"/></View></magic>",
        "<magic><Styles selected=\"missing\"/><View><TestItem class=\"a  b\"/></View></magic>",
    };

    for (const auto* text : texts)
    {
        SCOPED_TRACE (text != nullptr ? text : "(null)");
        // Each text gets its own harness, so no layout from an earlier text can stand in for one
        // that failed to load.
        EngineHarness fresh;
        // Built at 0 by 0 and resized afterwards, so each text is laid out both without any room
        // and with some.
        fresh.build (text, 0, 0);
        fresh.parent.setSize (120, 80);
        fresh.builder->updateLayout();
        ASSERT_NE (fresh.builder->getRootItem(), nullptr);
    }
}

TEST_F (EngineFixture, LayoutWithoutStylesGetsTheBuiltInStyleAndAnEmptyView)
{
    build ("<magic/>");

    const auto styles = state.getGuiTree().getChildWithName (vantor::IDs::styles);
    ASSERT_TRUE (styles.isValid());
    EXPECT_EQ (styles.getNumChildren(), 1);
    EXPECT_EQ (styles.getChild (0).getProperty (vantor::IDs::name).toString(), "default");
    EXPECT_TRUE (state.getGuiTree().getChildWithName (vantor::IDs::view).isValid());
}

TEST_F (EngineFixture, DraggingNodesAround)
{
    build (R"(<magic><View>
                <TestItem id="a"/>
                <View id="box"><TestItem id="b"/><View id="deep"/></View>
                <TestItem id="c"/>
              </View></magic>)");

    auto rootNode = builder->getGuiRootNode();
    // A ValueTree refers to its node, so these handles stay right while the moves below shift the
    // indices.
    auto a = rootNode.getChild (0);
    auto box = rootNode.getChild (1);
    auto deep = box.getChild (1);
    auto c = rootNode.getChild (2);
    auto& undo = builder->getUndoManager();
    // Drops whatever loading the layout recorded, so canUndo below speaks of the drag alone.
    undo.clearUndoHistory();

    builder->draggedItemOnto (a, a);
    EXPECT_FALSE (undo.canUndo()) << "dropping a node onto itself records nothing";

    // Moving box into deep, which lies inside box, would make the tree contain itself.
    builder->draggedItemOnto (box, deep);
    EXPECT_EQ (box.getParent(), rootNode) << "a node dropped onto its own descendant stays where it was";
    EXPECT_EQ (rootNode.getNumChildren(), 3);

    // The root's order goes from a, box, c to c, a, box.
    builder->draggedItemOnto (c, a);
    EXPECT_EQ (rootNode.indexOf (c), 0) << "dropped onto an item, it lands just before it";

    // Node a leaves the root and goes ahead of b, so box then holds a, b, deep.
    builder->draggedItemOnto (a, box, 0);
    EXPECT_EQ (box.indexOf (a), 0) << "dropped onto a view with an index, it goes inside at that index";
    EXPECT_NE (builder->findGuiItem (a), nullptr);

    // The drag took a out of the root and put it into box; both halves have to be undone for its
    // parent to be the root again.
    undo.undo();
    EXPECT_EQ (a.getParent(), rootNode);
}

TEST_F (EngineFixture, RemovesAStyleClassFromEveryClassList)
{
    // The list names "big" twice and has a double blank: both mentions go and the rest is joined
    // by single blanks, giving "small extra". The child's list held nothing else and ends up
    // empty.
    build (R"(<magic><View class="big  small big extra"><TestItem class="big"/></View></magic>)");

    auto rootNode = builder->getGuiRootNode();
    builder->removeStyleClassReferences (rootNode, "big");

    EXPECT_EQ (rootNode.getProperty (vantor::IDs::className).toString(), "small extra");
    EXPECT_EQ (rootNode.getChild (0).getProperty (vantor::IDs::className).toString(), "");
}

TEST_F (EngineFixture, OverlayDialogCoversTheParentAndNeedsOne)
{
    auto withoutParent = std::make_unique<juce::Component>();
    // The builder takes ownership of the dialog, so a SafePointer, which turns null on deletion,
    // is what can still be asked about it.
    juce::Component::SafePointer<juce::Component> watch (withoutParent.get());
    builder->showOverlayDialog (std::move (withoutParent));
    EXPECT_EQ (watch.getComponent(), nullptr) << "without a parent the dialog is deleted";

    build (twoItems, 200, 100);
    auto dialog = std::make_unique<juce::Component>();
    auto* shown = dialog.get();
    builder->showOverlayDialog (std::move (dialog));
    EXPECT_EQ (shown->getParentComponent(), &parent);
    EXPECT_EQ (shown->getBounds(), juce::Rectangle<int> (0, 0, 200, 100));

    builder->closeOverlayDialog();
    // This compares addresses without reading through the pointer, so it may be asked even if
    // closing has deleted the dialog.
    EXPECT_EQ (parent.getIndexOfChildComponent (shown), -1);
}

TEST_F (EngineFixture, EditModeSelectionAndDraggers)
{
    // The item has its own position and size in a "contents" view, which gives it something to
    // drag and resize.
    build (R"(<magic><View display="contents"><TestItem id="free" pos-x="10" pos-y="20" pos-width="50" pos-height="40"/></View>
              <Other/></magic>)");

    auto* item = builder->findGuiItemWithId ("free");
    ASSERT_NE (item, nullptr);

    // Edit mode goes on before the selection is made, as the resize frame belongs to a selected
    // item in edit mode.
    builder->setEditMode (true);
    builder->setSelectedNode (item->getConfigNode());
    EXPECT_EQ (builder->getSelectedNode(), item->getConfigNode());
    EXPECT_EQ (item->getNumChildComponents(), 2) << "the label and the resize frame";

    // Selecting another node takes the frame off the item selected before, leaving its label
    // alone.
    builder->setSelectedNode (builder->getGuiRootNode());
    EXPECT_EQ (item->getNumChildComponents(), 1);
    EXPECT_EQ (builder->getRootItem()->getNumChildComponents(), 1) << "the viewport alone (no tooltips, so no tooltip window): the root view never gets a frame";

    // Leaving edit mode clears the selection too, so the selected node becomes invalid.
    builder->setEditMode (false);
    EXPECT_FALSE (builder->getSelectedNode().isValid());
}
