// Edit mode driven by the mouse as JUCE delivers it: events go into the window's peer, JUCE's mouse
// input source finds the component under the pointer and calls its handlers. Needs a display
// (tools/run-tests.sh starts Xvfb).

#include "../EngineFixture.h"
#include "../PeerMouse.h"

#include <vantor_gui_magic/Layout/vantor_Container.h>
#include <vantor_gui_magic/Core/vantor_Identifiers.h>

namespace
{
    /** The window the layout is built into; as in the editor, it is where drags of nodes start. */
    class DragWindow : public juce::Component,
                       public juce::DragAndDropContainer
    {
    };

    // Looks at direct children only, by type, so the frame is found whatever its place among them,
    // and a frame on a nested item does not count for its container.
    bool hasResizeFrame (const juce::Component& item)
    {
        for (auto* child : item.getChildren())
            if (dynamic_cast<vantor::GuiItem::BorderDragger*> (child) != nullptr)
                return true;

        return false;
    }

    /** A layout in edit mode inside a window on the desktop, and a mouse that presses, moves and
        releases the left button at points of the window.
    */
    class EditSession : public EngineHarness
    {
    public:
        // The order matters: the layout is built and put in edit mode first, and the window gets a
        // peer only through addToDesktop, so the mouse is given that peer last. The window has the
        // same 300 x 200 size as the layout, so every point of the layout can be reached in window
        // coordinates.
        explicit EditSession (const char* layout)
        {
            build (layout, 300, 200);
            builder->setEditMode (true);

            window.setBounds (40, 40, 300, 200);
            window.addAndMakeVisible (parent);
            window.addToDesktop (0);
            window.setVisible (true);
            mouse.setPeer (window.getPeer());
        }

        // Closes the native window while the mouse, the window and the inherited builder and
        // parent still exist; the members go next and the base class last.
        ~EditSession()
        {
            window.removeFromDesktop();
        }

        // False when the window got no peer; the tests that send mouse events assert this first.
        bool isOpen() const noexcept    { return mouse.getPeer() != nullptr; }

        // The result is a reference, so the id has to exist in the layout. The lookup is repeated
        // on each call, so callers need not hold an item across a change to the tree.
        vantor::GuiItem& item (const juce::String& id) const
        {
            auto* found = builder->findGuiItemWithId (id);
            EXPECT_NE (found, nullptr) << id;
            return *found;
        }

        /** The centre of the item with that id, in window coordinates. */
        juce::Point<float> centreOf (const juce::String& id) const
        {
            auto& target = item (id);
            // getLocalArea converts through every parent in between, so this also works for the
            // item inside the nested box.
            return window.getLocalArea (&target, target.getLocalBounds()).getCentre().toFloat();
        }

        void press (juce::Point<float> at)   { mouse.press (at); }
        void moveTo (juce::Point<float> at)  { mouse.moveTo (at); }
        void release (juce::Point<float> at) { mouse.release (at); }

        // No move is sent between the two, which is what keeps the gesture a click.
        void click (juce::Point<float> at)
        {
            press (at);
            release (at);
        }

        /** Lets a finished drag and drop tidy up, as the message loop does after the button comes up. */
        void finishDragAndDrop()
        {
            // Waits in steps of 50 ms and stops as soon as the drag has ended, so it takes at most
            // 40 x 50 ms = 2 s. Without running the message loop the asynchronous part of the
            // drag's end would never happen.
            for (int i = 0; i < 40 && window.isDragAndDropActive(); ++i)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

            EXPECT_FALSE (window.isDragAndDropActive());
        }

        DragWindow window;

    private:
        PeerMouse mouse;
    };

    class EditModeMouse : public ::testing::Test
    {
    protected:
        // A skip in SetUp also keeps the test body from running, so no EditSession tries to open a
        // window without a display.
        void SetUp() override
        {
            if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
                GTEST_SKIP() << "needs a display (tools/run-tests.sh starts Xvfb)";
        }
    };

    constexpr auto flexboxLayout = R"(<magic><View>
            <TestItem id="a"/><TestItem id="b"/>
        </View></magic>)";

    constexpr auto tabbedLayout = R"(<magic><View display="tabbed">
            <TestItem id="a" caption="A"/><TestItem id="b"/>
        </View></magic>)";

    // Plain numbers are pixels, so a move by one pixel can be read back exactly from pos-x.
    constexpr auto contentsLayout = R"(<magic><View display="contents">
            <TestItem id="a" pos-x="20" pos-y="30" pos-width="100" pos-height="60"/>
        </View></magic>)";

    // The same items one level down, so the item's container is not the root of the layout.
    constexpr auto nestedFlexboxLayout = R"(<magic><View display="contents">
            <View id="box" display="flexbox"><TestItem id="a"/><TestItem id="b"/></View>
        </View></magic>)";
}

TEST_F (EditModeMouse, ASelectedItemIsMovedOnlyInsideAContentsViewAndOtherwiseDraggedAsANode)
{
    // The last column says whether a drag shifts the component itself. The nested case has a
    // contents root but a flexbox around the item, and is not movable: the direct container
    // decides, not the root.
    const struct { const char* name; const char* layout; bool movable; } cases[] = {
        { "flexbox",        flexboxLayout,       false },
        { "tabbed",         tabbedLayout,        false },
        { "contents",       contentsLayout,      true },
        { "nested flexbox", nestedFlexboxLayout, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditSession session (c.layout);
        ASSERT_TRUE (session.isOpen());

        // A ValueTree is a handle to shared data, so this node sees the properties written later,
        // and comparing it with the selected node tests for the same node rather than equal
        // contents.
        const auto node = session.item ("a").getConfigNode();
        const auto start = session.centreOf ("a");

        session.click (start);
        ASSERT_EQ (session.builder->getSelectedNode(), node) << "a click without movement selects";
        // The frame follows movability, not selection alone: the item is selected in all four
        // cases.
        EXPECT_EQ (hasResizeFrame (session.item ("a")), c.movable);

        const auto boundsBefore = session.item ("a").getBounds();
        const auto step = start + juce::Point<float> (1.0f, 0.0f);
        // This press lands on an item that is already selected; the click above is needed to get
        // there.
        session.press (start);
        session.moveTo (step);

        if (c.movable)
        {
            EXPECT_FALSE (session.window.isDragAndDropActive());
            EXPECT_EQ (session.item ("a").getBounds(), boundsBefore + juce::Point<int> (1, 0));
            // 20 + 1 = 21. The other three values are checked as well, because a move must leave
            // the size and the untouched axis exactly as they were.
            EXPECT_EQ (node.getProperty (vantor::IDs::posX).toString(), "21");
            EXPECT_EQ (node.getProperty (vantor::IDs::posY).toString(), "30");
            EXPECT_EQ (node.getProperty (vantor::IDs::posWidth).toString(), "100");
            EXPECT_EQ (node.getProperty (vantor::IDs::posHeight).toString(), "60");
        }
        else
        {
            EXPECT_TRUE (session.window.isDragAndDropActive()) << "a one-pixel movement starts a drag of the node";
            // This description stands for the selected node, in place of XML for a new one, so the
            // drop target has to look the node up through the builder.
            EXPECT_EQ (session.window.getCurrentDragDescription().toString(), vantor::IDs::dragSelected);
            // During a node drag the item stays where it is, and no position is written that a
            // layout other than contents would then carry around.
            EXPECT_EQ (session.item ("a").getBounds(), boundsBefore);

            for (const auto& property : { vantor::IDs::posX, vantor::IDs::posY, vantor::IDs::posWidth, vantor::IDs::posHeight })
                EXPECT_FALSE (node.hasProperty (property)) << property.toString();
        }

        session.release (step);
        // The drag has to be over before the last checks and before the session closes its window.
        session.finishDragAndDrop();
        // The drop happens on the dragged item itself, one pixel from its centre, and must leave
        // selection and frame as they were.
        EXPECT_EQ (session.builder->getSelectedNode(), node);
        EXPECT_EQ (hasResizeFrame (session.item ("a")), c.movable);
    }
}

TEST_F (EditModeMouse, AnyMovementBetweenPressAndReleaseIsADragAndDoesNotSelect)
{
    EditSession session (flexboxLayout);
    ASSERT_TRUE (session.isOpen());

    const auto node = session.item ("a").getConfigNode();
    const auto start = session.centreOf ("a");
    const auto onePixel = start + juce::Point<float> (0.0f, 1.0f);

    // Moved by a pixel and back: the press still was a drag.
    session.press (start);
    // At the release the distance from the press is zero again, so only a gesture that remembers
    // the movement can tell this from a click.
    session.moveTo (onePixel);
    EXPECT_TRUE (session.window.isDragAndDropActive());
    session.moveTo (start);
    session.release (start);
    session.finishDragAndDrop();
    EXPECT_FALSE (session.builder->getSelectedNode().isValid());

    // Released a pixel away without a drag event in between.
    session.press (start);
    // Here only the position of the release differs, so that position has to count as movement
    // too.
    session.release (onePixel);
    session.finishDragAndDrop();
    EXPECT_FALSE (session.builder->getSelectedNode().isValid());

    // The control case: the same point does select without movement, so the empty selections above
    // come from the movement and not from a missed item.
    session.click (start);
    EXPECT_EQ (session.builder->getSelectedNode(), node);
}

TEST_F (EditModeMouse, TheRootViewGetsNoResizeFrame)
{
    // A contents view is the display in which selected items do get a frame, so its absence here
    // is due to the item being the root.
    EditSession session (contentsLayout);

    auto* root = session.builder->getRootItem();
    ASSERT_NE (root, nullptr);

    // Selected through the builder and not by a click, so no mouse event is involved.
    session.builder->setSelectedNode (root->getConfigNode());
    EXPECT_FALSE (hasResizeFrame (*root));
}

// Uses the gesture alone, with no window or peer, so it also runs without a display.
TEST (PressGesture, TellsAClickFromADrag)
{
    using Point = juce::Point<float>;

    // There is no tolerance: half a pixel is a drag, while move events that stay at the press
    // point are not. Once set, the drag state holds, as in 10 to 14 and back to 10.
    const struct { const char* name; std::vector<Point> moves; bool drag; } cases[] = {
        { "no movement",             {},                                   false },
        { "events at the press point", { { 10, 10 }, { 10, 10 } },         false },
        { "a pixel",                 { { 11, 10 } },                       true },
        { "half a pixel",            { { 10, 10.5f } },                    true },
        { "away and back",           { { 14, 10 }, { 10, 10 } },           true },
    };

    for (const auto& c : cases)
    {
        vantor::GuiItem::PressGesture press;
        press.begin ({ 10, 10 });

        for (const auto& point : c.moves)
            press.moveTo (point);

        EXPECT_EQ (press.isDrag(), c.drag) << c.name;
    }

    vantor::GuiItem::PressGesture press;
    press.begin ({ 0, 0 });
    press.moveTo ({ 5, 5 });
    // The second press begins where the first ended; begin has to clear the drag state as well as
    // take the new point.
    press.begin ({ 5, 5 });
    EXPECT_FALSE (press.isDrag()) << "a new press starts as a click";
}
