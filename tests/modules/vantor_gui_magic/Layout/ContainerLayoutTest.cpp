/*
 * Builds small GUI layouts from XML strings and checks the bounds, visibility, refresh counts and
 * tooltip windows that come out. The table-driven tests make a new EngineHarness for each case, so
 * no builder or state carries over, while the single-scenario tests use the fixture's own. A test
 * builds first, finds items by id, and may then edit a config node or a state property and look
 * again. Node edits are checked at once, whereas state values and tab changes need the message
 * loop to run before their effect can be seen.
 */
#include "../EngineFixture.h"

#include <vantor_gui_magic/Core/vantor_Identifiers.h>

#include <vector>

namespace
{
    struct LayoutCase
    {
        const char* what;
        const char* layout;
        int width, height;
        // Bounds are relative to the outermost container, not to the direct parent: in the nested
        // case "a" sits at the top of "rest" and still expects y 20.
        std::vector<std::pair<const char*, juce::Rectangle<int>>> expected;
    };
}

// Expected numbers come from simple sums. Two centred items of 40 leave 120 of 200 free, so the
// first starts at x 60, and automatic self-alignment puts "b" at y (100 - 20) / 2 = 40. In the
// percent case "b" gets x 50% of 400 = 200 and y 25% of 200 = 50. Margin 10 plus padding 5 leaves
// 200 - 30 = 170 across, of which 50% is 85.
TEST_F (EngineFixture, LaysOutSmallLayoutsExactly)
{
    const LayoutCase cases[] =
    {
        { "three growing children share a row",
          R"(<magic><View><TestItem id="a"/><TestItem id="b"/><TestItem id="c"/></View></magic>)", 300, 100,
          { { "a", { 0, 0, 100, 100 } }, { "b", { 100, 0, 100, 100 } }, { "c", { 200, 0, 100, 100 } } } },
        { "fixed and growing children in a column",
          R"(<magic><View flex-direction="column"><TestItem id="a" flex-grow="0" height="30"/><TestItem id="b"/></View></magic>)", 200, 100,
          { { "a", { 0, 0, 200, 30 } }, { "b", { 0, 30, 200, 70 } } } },
        { "reversed row",
          R"(<magic><View flex-direction="row-reverse"><TestItem id="a" flex-grow="0" width="50"/><TestItem id="b" flex-grow="0" width="50"/></View></magic>)", 200, 40,
          { { "a", { 150, 0, 50, 40 } }, { "b", { 100, 0, 50, 40 } } } },
        { "justify-content centres; align-items yields to each item's align-self, stretch by default",
          R"(<magic><View flex-justify-content="center" flex-align-items="center"><TestItem id="a" flex-grow="0" width="40" height="20"/>
             <TestItem id="b" flex-grow="0" width="40" height="20" flex-align-self="auto"/></View></magic>)", 200, 100,
          { { "a", { 60, 0, 40, 20 } }, { "b", { 100, 40, 40, 20 } } } },
        { "contents places by pixels and percent; missing sizes fill",
          R"(<magic><View display="contents">
               <TestItem id="a" pos-x="10" pos-y="20" pos-width="30" pos-height="40"/>
               <TestItem id="b" pos-x="50%" pos-y="25%" pos-width="25%" pos-height="50%"/>
               <TestItem id="c"/>
             </View></magic>)", 400, 200,
          { { "a", { 10, 20, 30, 40 } }, { "b", { 200, 50, 100, 100 } }, { "c", { 0, 0, 400, 200 } } } },
        { "the container's margin and padding move its content area",
          R"(<magic><View display="contents" margin="10" padding="5"><TestItem id="a" pos-width="50%"/></View></magic>)", 200, 100,
          { { "a", { 15, 15, 85, 70 } } } },
        { "a zero-size container lays out without dividing by zero",
          R"(<magic><View display="contents"><TestItem id="a" pos-x="50%" pos-width="50%"/></View></magic>)", 0, 0,
          { { "a", { 0, 0, 0, 0 } } } },
        { "nested views",
          R"(<magic><View flex-direction="column"><View id="top" flex-grow="0" height="20"/><View id="rest"><TestItem id="a" flex-grow="0" width="60"/><TestItem id="b"/></View></View></magic>)", 160, 120,
          { { "top", { 0, 0, 160, 20 } }, { "rest", { 0, 20, 160, 100 } }, { "a", { 0, 20, 60, 100 } }, { "b", { 60, 20, 100, 100 } } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A harness of its own for each case keeps ids and state from one layout out of the next,
        // since several cases reuse the ids "a" and "b".
        EngineHarness fixture;
        fixture.build (c.layout, c.width, c.height);

        for (const auto& [id, bounds] : c.expected)
            EXPECT_EQ (fixture.boundsOf (id), bounds) << id;
    }
}

// Guards against work that multiplies with depth: if each container laid its children out twice,
// the count would double at every level, reaching thousands at twelve levels. The exact count of 1
// at each level rules that out.
TEST (ContainerLayoutTest, EachItemIsLaidOutOncePerSizeChangeAndAnEditRefreshesOnlyItsNode)
{
    constexpr int levels = 12;

    // In the tabbed layout the nested view sits on a tab that is not selected, yet its items must
    // still count one layout, so hidden children are laid out too.
    for (const auto* display : { "flexbox", "tabbed", "contents" })
    {
        // Views nested twelve deep, each holding an item beside the next view.
        juce::String layout = "<magic><View>";

        for (int level = 0; level < levels; ++level)
            layout << "<View display=\"" << display << "\"><TestItem id=\"t" << level << "\"/>";

        // The first loop leaves its views open so that each nests inside the one before; this
        // closes them all before the outer view ends.
        for (int level = 0; level < levels; ++level)
            layout << "</View>";

        layout << "</View></magic>";

        EngineHarness engine;
        engine.build (layout.toRawUTF8(), 300, 200);

        // These raw pointers are used again after the resize and the edit, so the test relies on
        // neither of them rebuilding the items.
        std::vector<TestItem*> items;

        for (int level = 0; level < levels; ++level)
        {
            // The cast gives null both for a missing id and for an item of another type; the
            // assertion stops the test before the pointer is used.
            items.push_back (dynamic_cast<TestItem*> (engine.builder->findGuiItemWithId ("t" + juce::String (level))));
            ASSERT_NE (items.back(), nullptr) << display;
        }

        // Taking a pointer to member lets one lambda read either counter. It returns copies, so a
        // snapshot taken before a change stays as it was.
        const auto counts = [&items] (int TestItem::* counter)
        {
            std::vector<int> values;

            for (const auto* item : items)
                values.push_back (item->*counter);

            return values;
        };

        // Building has already caused layouts, so only the difference between two snapshots means
        // anything.
        const auto layoutsBefore = counts (&TestItem::layouts);
        engine.parent.setSize (400, 300);
        // The resize and this explicit call together may add only one layout per item.
        engine.builder->updateLayout();
        const auto layoutsAfter = counts (&TestItem::layouts);

        for (int level = 0; level < levels; ++level)
            EXPECT_EQ (layoutsAfter[(size_t) level] - layoutsBefore[(size_t) level], 1) << display << " level " << level;

        const auto updatesBefore = counts (&TestItem::updates);
        // A ValueTree is a handle to shared data, so setting a property on this copy changes the
        // item's own node and tells its listeners before the call returns. That is why the second
        // snapshot needs no message loop.
        auto edited = items[3]->getConfigNode();
        edited.setProperty ("text", "edited", nullptr);
        const auto updatesAfter = counts (&TestItem::updates);

        // Only the edited item at level 3 may refresh; the items above and below it must show a
        // difference of 0.
        for (int level = 0; level < levels; ++level)
            EXPECT_EQ (updatesAfter[(size_t) level] - updatesBefore[(size_t) level], level == 3 ? 1 : 0) << display << " level " << level;

        EXPECT_EQ (items[3]->label.getText(), "edited");
    }
}

TEST_F (EngineFixture, HorizontalScrollingGrowsTheContentToTheWidestChild)
{
    build (R"(<magic><View scroll-mode="scroll-horizontal"><TestItem id="wide" min-width="500"/></View></magic>)", 300, 200);

    auto* root = builder->getRootItem();
    auto& content = root->getContentComponent();
    // Read from a default viewport so that the expected height follows the look and feel instead
    // of a fixed number.
    const auto thickness = juce::Viewport().getScrollBarThickness();

    // The minimum width of 500 exceeds the 300 on offer, so the content grows sideways, and the
    // horizontal scroll bar then takes its thickness out of the 200 of height.
    EXPECT_EQ (content.getWidth(), 500);
    EXPECT_EQ (content.getHeight(), 200 - thickness);
}

TEST_F (EngineFixture, TabbedContainerShowsOneChildAndCallsItsTrigger)
{
    int selections = 0;
    // The lambda holds a reference to a local counter, so the trigger may only fire while this
    // test body runs.
    state.addTrigger ("tab-changed", [&selections] { ++selections; });

    build (R"(<magic><View display="tabbed" tabbed-orientation="tabs-left" tabbed-removedistance="40" select-change="tab-changed">
                <TestItem id="a" caption="A"/><TestItem id="b"/>
              </View></magic>)", 300, 200);

    auto* root = builder->getRootItem();
    auto* bar = root->getTabbedButtons();
    ASSERT_NE (bar, nullptr);
    // "b" has no caption, so its tab is named after its zero-based index, 1.
    EXPECT_EQ (bar->getTabNames(), juce::StringArray ({ "A", "Tab 1" }));
    EXPECT_EQ (bar->getOrientation(), juce::TabbedButtonBar::TabsAtLeft);
    EXPECT_EQ (bar->getWidth(), 40);

    auto* a = builder->findGuiItemWithId ("a");
    auto* b = builder->findGuiItemWithId ("b");
    EXPECT_TRUE (a->isVisible());
    EXPECT_FALSE (b->isVisible());
    // The hidden child has bounds as well: the bar takes 40 of the 300 on the left and leaves 260.
    EXPECT_EQ (boundsOf ("b"), juce::Rectangle<int> (40, 0, 260, 200));

    bar->setCurrentTabIndex (1);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_FALSE (a->isVisible());
    EXPECT_TRUE (b->isVisible());
    // The counter has run since before the build, so a total of 1 also shows that creating the
    // tabs did not call the trigger.
    EXPECT_EQ (selections, 1);
}

TEST_F (EngineFixture, TabBarIsNeverWiderThanTheClientArea)
{
    build (R"(<magic><View display="tabbed" tabbed-orientation="tabs-left" tabbed-removedistance="40"><TestItem id="a"/></View></magic>)", 30, 100);

    // The requested 40 is cut to the 30 available, which leaves the child no width at all.
    EXPECT_EQ (builder->getRootItem()->getTabbedButtons()->getWidth(), 30);
    EXPECT_TRUE (boundsOf ("a").isEmpty());
}

TEST_F (EngineFixture, VisibilityPropertyHidesChildrenButNotTheContainer)
{
    build (R"(<magic><View id="box" visibility="panel:shown"><TestItem id="a"/></View></magic>)");

    // The Value refers to the same property as the view's visibility path, so assigning to it
    // writes the property. Listeners hear of it asynchronously, hence the message loop after each
    // assignment.
    auto shown = state.getPropertyAsValue ("panel:shown");
    shown = false;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_TRUE (builder->getRootItem()->isVisible());
    EXPECT_FALSE (builder->findGuiItemWithId ("a")->isVisible());

    shown = true;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (builder->findGuiItemWithId ("a")->isVisible());
}

TEST_F (EngineFixture, ChildNodeChangesRebuildTheContainer)
{
    build (R"(<magic><View><TestItem id="a"/></View></magic>)", 200, 50);

    auto rootNode = builder->getGuiRootNode();
    // The id is set while the node is still detached, so the container sees a complete node when
    // it is appended.
    juce::ValueTree added ("TestItem");
    added.setProperty (vantor::IDs::id, "b", nullptr);
    rootNode.appendChild (added, nullptr);

    // No message loop runs here: the append itself must already have made the item and laid it
    // out.
    ASSERT_NE (builder->findGuiItemWithId ("b"), nullptr);
    EXPECT_EQ (boundsOf ("b"), juce::Rectangle<int> (100, 0, 100, 50));

    // "a" now grows by 3 against 1 for "b", so it takes 200 * 3 / 4 = 150. Child 0 is still "a"
    // because the new node was appended after it.
    rootNode.getChild (0).setProperty (vantor::IDs::flexGrow, 3, nullptr);
    EXPECT_EQ (boundsOf ("a"), juce::Rectangle<int> (0, 0, 150, 50)) << "a property change relays the parent out";
}

TEST_F (EngineFixture, RootMakesItsTooltipWindowOnlyForALayoutWithATooltip)
{
    struct Case { const char* description; const char* layout; bool expectWindow; };

    const Case cases[] {
        { "no tooltip anywhere", R"(<magic><View><TestItem id="a"/><View><TestItem id="b"/></View></View></magic>)", false },
        { "an empty tooltip is none", R"(<magic><View><TestItem id="a" tooltip=""/></View></magic>)", false },
        { "own attribute, nested", R"(<magic><View><View><TestItem id="a" tooltip="Gain"/></View></View></magic>)", true },
        { "from a style class", R"(<magic><Styles><Style><Classes><tipped tooltip="Gain"/></Classes></Style></Styles>
                                     <View><TestItem id="a" class="tipped"/></View></magic>)", true },
    };

    for (const auto& c : cases)
    {
        EngineHarness harness;
        harness.build (c.layout);

        auto* root = dynamic_cast<vantor::RootItem*> (harness.builder->getRootItem());
        ASSERT_NE (root, nullptr) << c.description;
        auto* window = root->getTooltipWindow();
        EXPECT_EQ (window != nullptr, c.expectWindow) << c.description;

        // A null window is the right result for two of the cases, so this guards the checks
        // instead of asserting.
        if (window != nullptr)
        {
            EXPECT_EQ (window->getParentComponent(), root) << c.description;
            EXPECT_EQ (harness.widget<juce::Label> ("a")->getTooltip(), "Gain") << c.description;
        }
    }
}

TEST_F (EngineFixture, TooltipWindowAppearsWhenAnItemGetsATooltipLaterAndGoesWithANewLayout)
{
    build (R"(<magic><View><TestItem id="a"/></View></magic>)");
    auto* root = dynamic_cast<vantor::RootItem*> (builder->getRootItem());
    ASSERT_NE (root, nullptr);
    ASSERT_EQ (root->getTooltipWindow(), nullptr);

    auto node = builder->findGuiItemWithId ("a")->getConfigNode();
    node.setProperty ("tooltip", "Later", nullptr);
    // The window must exist as soon as the property is set, without a turn of the message loop.
    ASSERT_NE (root->getTooltipWindow(), nullptr);
    EXPECT_EQ (widget<juce::Label> ("a")->getTooltip(), "Later");

    state.setGuiValueTree (R"(<magic><View><TestItem id="b"/></View></magic>)");
    builder->updateComponents();
    // The root is fetched again because the earlier pointer dates from before the rebuild.
    auto* newRoot = dynamic_cast<vantor::RootItem*> (builder->getRootItem());
    ASSERT_NE (newRoot, nullptr);
    EXPECT_EQ (newRoot->getTooltipWindow(), nullptr);
}

TEST_F (EngineFixture, RootTooltipColoursReachTheTooltipWindowMadeAfterThem)
{
    build (R"(<magic><View tooltip-text="#ff102030" tooltip-background="red" tooltip-outline="#ff0000ff">
                <TestItem id="a"/></View></magic>)");
    auto* root = dynamic_cast<vantor::RootItem*> (builder->getRootItem());
    ASSERT_NE (root, nullptr);
    // With no tooltip there is no window yet, so the colours on the root have to be kept until one
    // is made.
    ASSERT_EQ (root->getTooltipWindow(), nullptr);

    auto node = builder->findGuiItemWithId ("a")->getConfigNode();
    node.setProperty ("tooltip", "Gain", nullptr);
    auto* window = root->getTooltipWindow();
    ASSERT_NE (window, nullptr);

    EXPECT_EQ (window->findColour (juce::TooltipWindow::textColourId), juce::Colour (0xff102030));
    EXPECT_EQ (window->findColour (juce::TooltipWindow::backgroundColourId), juce::Colours::red);
    EXPECT_EQ (window->findColour (juce::TooltipWindow::outlineColourId), juce::Colour (0xff0000ff));
}

// The update page stacks its five upgrade buttons in one "contents" view, each with a "visibility"
// path that nothing ever sets, and shows or hides the buttons itself. A bound visibility and a
// container that shows its children conflict; the container's showing wins, so every item stays
// shown and only the program's own calls on the buttons decide what is seen.
TEST_F (EngineFixture, BoundVisibilityGivesWayToAContainerShowingItsChildren)
{
    // This layout uses ImageButton nodes, so the factories have to be registered before the build.
    builder->registerJUCEFactories();

    const char* const ids[] = { "repare", "again", "again_no", "no", "ing" };

    build (R"(<magic><View><View id="buttons" display="contents" flex-grow="0" width="210">
                <ImageButton id="repare" visibility="update_repare"/>
                <ImageButton id="again" visibility="update_again"/>
                <ImageButton id="again_no" visibility="update_again_no"/>
                <ImageButton id="no" visibility="update_no"/>
                <ImageButton id="ing" visibility="update_ing"/>
              </View></View></magic>)", 300, 32);

    // Two visibilities are involved: the item's, which must stay true at every stage, and that of
    // the widget inside it, which is compared only when a name is given. Every item fills the same
    // 210 x 32 area because none has a position or size of its own.
    const auto expectShown = [&] (const char* stage, const char* onlyWidget)
    {
        for (const auto* id : ids)
        {
            auto* item = builder->findGuiItemWithId (id);
            ASSERT_NE (item, nullptr) << id;
            EXPECT_TRUE (item->isVisible()) << stage << ": item " << id;
            EXPECT_EQ (item->getBounds(), juce::Rectangle<int> (0, 0, 210, 32)) << stage << ": item " << id;

            if (onlyWidget != nullptr)
            {
                // Wrapping the id in a juce::String compares the text; two plain char pointers
                // would compare addresses.
                EXPECT_EQ (builder->findWidgetWithId (id)->isVisible(), juce::String (id) == onlyWidget) << stage << ": widget " << id;
            }
        }
    };

    // The paths name void properties; their first notice arrives on a later message-loop turn.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    expectShown ("after the build", nullptr);

    // Calls the widgets directly, past the bound properties, so only "no" stays visible while all
    // five items remain shown.
    for (const auto* id : ids)
        builder->findWidgetWithId (id)->setVisible (juce::String (id) == "no");

    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    expectShown ("the program shows one button", "no");

    builder->updateComponents();
    builder->updateLayout();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    // Only the items are checked after the rebuild; nothing is expected of the widgets' own
    // visibility here.
    expectShown ("after a rebuild", nullptr);

    // Binding the paths is enough to create the properties in the state, although nothing has
    // assigned them a value.
    for (const auto* id : ids)
        EXPECT_TRUE (state.getPropertyRoot().hasProperty (juce::String ("update_") + id)) << id;
}
