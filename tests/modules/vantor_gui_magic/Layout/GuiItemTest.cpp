/*
 * Checks how a single item turns its attributes into visibility, flex values and bounds, and how
 * editing writes back to its node. Each test builds a small layout, finds the item by id and then
 * reads it, changes the state behind it, or moves or drops it. Changes of a state property reach
 * the item only once the message loop has run. After an edit the item is looked up again, so that
 * what is checked is the item now in the layout.
 */
#include "../EngineFixture.h"

#include <vantor_gui_magic/Core/vantor_Identifiers.h>

TEST_F (EngineFixture, WidgetShowsOnlyInAClientAreaOfThreePixelsOrMore)
{
    const struct { int width; bool visible; } cases[] = { { 22, true }, { 21, true }, { 20, false }, { 12, false } };

    for (const auto& c : cases)
    {
        // A harness of its own for each width, so nothing from the previous build is left over.
        EngineHarness fixture;
        // 18 pixels of padding and margin across: a 21-pixel item leaves 3, a 20-pixel one 2.
        fixture.build (R"(<magic><View display="contents"><TestItem id="a" margin="0,4" padding="0,5"/></View></magic>)", c.width, 40);
        EXPECT_EQ (fixture.builder->findWidgetWithId ("a")->isVisible(), c.visible) << c.width;
    }
}

TEST_F (EngineFixture, FlexEntryFromStyleValues)
{
    build (R"(<magic><View>
                <TestItem id="a" flex-align-self="middle" flex-order="2" flex-shrink="0" min-width="10" max-height="50"/>
                <TestItem id="b" flex-align-self="center"/>
              </View></magic>)");

    const auto& a = builder->findGuiItemWithId ("a")->getFlexItem();
    EXPECT_EQ (a.alignSelf, juce::FlexItem::AlignSelf::stretch) << "an unknown value gives stretch, not auto";
    EXPECT_EQ (a.order, 2);
    // JUCE's own default is 1, so the 0 shows that the attribute was read.
    EXPECT_EQ (a.flexShrink, 0.0f);
    EXPECT_EQ (a.minWidth, 10.0f);
    EXPECT_EQ (a.maxHeight, 50.0f);
    // Not given in the layout: this is the default.
    EXPECT_EQ (a.flexGrow, 1.0f);
    EXPECT_EQ (builder->findGuiItemWithId ("b")->getFlexItem().alignSelf, juce::FlexItem::AlignSelf::center);
}

TEST_F (EngineFixture, VisibilityFollowsItsStateProperty)
{
    build (R"(<magic><View><TestItem id="a" visibility="shown"/></View></magic>)");

    auto* item = builder->findGuiItemWithId ("a");
    // Refers to the same property the item is bound to. Value listeners are called asynchronously,
    // so each change below needs the message loop before the item can be checked.
    auto shown = state.getPropertyAsValue ("shown");

    shown = false;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_FALSE (item->isVisible());

    shown = true;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (item->isVisible());
}

TEST_F (EngineFixture, DraggingASelectedItemWritesItsPositionBackInItsUnits)
{
    build (R"(<magic><View display="contents" margin="10"><TestItem id="a" pos-x="20" pos-y="10%" pos-width="50" pos-height="25%"/></View></magic>)", 220, 120);

    auto* item = builder->findGuiItemWithId ("a");
    ASSERT_NE (item, nullptr);
    // The margin of 10 leaves 200 x 100 of the 220 x 120, so 10% of the height is 10 and 25% is
    // 25. Positions count from inside the margin.
    EXPECT_EQ (item->getBounds(), juce::Rectangle<int> (20, 10, 50, 25));

    // Moves the component alone; the node changes only with savePosition, which turns 30 of 100
    // pixels back into 30% and leaves 40 in pixels.
    item->setTopLeftPosition (40, 30);
    item->savePosition();

    const auto node = item->getConfigNode();
    EXPECT_EQ (node.getProperty (vantor::IDs::posX).toString(), "40");
    EXPECT_EQ (node.getProperty (vantor::IDs::posY).toString(), "30%");
    EXPECT_EQ (node.getProperty (vantor::IDs::posWidth).toString(), "50");
    EXPECT_EQ (node.getProperty (vantor::IDs::posHeight).toString(), "25%");
    // The written values have to lead back to the same place.
    EXPECT_EQ (builder->findGuiItemWithId ("a")->getBounds(), juce::Rectangle<int> (40, 30, 50, 25));
}

TEST_F (EngineFixture, DroppingTheSelectionOntoAnItemMovesTheNodeSafely)
{
    build (R"(<magic><View><TestItem id="a"/><View id="box"><TestItem id="b"/></View></View></magic>)");

    builder->setEditMode (true);
    auto aNode = builder->findGuiItemWithId ("a")->getConfigNode();
    // The drag description names no node, so the drop takes the node from the selection, which has
    // to be set first.
    builder->setSelectedNode (aNode);

    auto* target = builder->findGuiItemWithId ("b");
    juce::Component::SafePointer<juce::Component> watch (target);
    const juce::DragAndDropTarget::SourceDetails details (vantor::IDs::dragSelected, nullptr, {});
    target->itemDropped (details);

    // The target is b, which lies in the box, so the node ends up in b's container. The handle
    // still refers to the same node after the move.
    EXPECT_EQ (aNode.getParent().getProperty (vantor::IDs::id).toString(), "box");
    EXPECT_NE (builder->findGuiItemWithId ("a"), nullptr);

    // A description that is neither the selection nor readable XML must leave the layout as it is.
    const juce::DragAndDropTarget::SourceDetails garbage ("<<not xml", nullptr, {});
    builder->findGuiItemWithId ("a")->itemDropped (garbage);
    EXPECT_NE (builder->findGuiItemWithId ("a"), nullptr);
}
