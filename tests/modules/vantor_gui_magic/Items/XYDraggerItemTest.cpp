// The XY pad: its geometry and menu rules as pure functions, and the item driven by a real mouse
// through a window's peer (the mouse tests need a display).

#include "DesktopSession.h"
#include "../PixelProbe.h"

#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Items/vantor_XYDraggerItem.h>

namespace
{
    using vantor::XYDragComponent;

    // The colour expected of the pad's lines and handle while the mouse is not over them.
    const auto darkOrange = juce::Colour (0xffb67500);

    /** Counts gestures and keeps every value the parameter's listeners hear. */
    struct ParameterSpy : public juce::AudioProcessorParameter::Listener
    {
        // Registers itself here and leaves in the destructor, so the parameter must outlive the
        // spy. Tests declare the spy after the session, which makes it go first.
        explicit ParameterSpy (juce::AudioProcessorParameter& p) : parameter (p)   { parameter.addListener (this); }
        ~ParameterSpy() override                                                   { parameter.removeListener (this); }

        // Keeps the normalised value just as it was sent, even outside 0 to 1, which the
        // parameter's own getValue would not show.
        void parameterValueChanged (int, float value) override          { heard.push_back (value); }
        void parameterGestureChanged (int, bool starting) override     { (starting ? begun : ended)++; }

        juce::AudioProcessorParameter& parameter;
        std::vector<float> heard;
        int begun = 0, ended = 0;
    };

    // The state takes ownership, and the returned pointer is its own entry for the id. With a
    // range of 0 to 1 the normalised and the real value are the same number.
    juce::RangedAudioParameter* addFloat (ParameterState& state, const char* id, float low, float high, float value)
    {
        state.addParameter (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, id,
                                                                          juce::NormalisableRange<float> (low, high), value));
        return state.getParameter (id);
    }

    XYDragComponent* padOf (EngineHarness& harness)
    {
        return harness.widget<XYDragComponent> ("pad");
    }
}

TEST (XYDragGeometry, TheHandleSitsAtTheValuesWithZeroAtTheBottomLeft)
{
    // x maps to x * width and y to (1 - y) * height, as screen rows count downwards: 0.25 of 200
    // is 50, and 0.75 leaves a quarter of 100, which is 25. A value of 1 gives 200, one past the
    // last pixel column.
    const struct { float x, y; juce::Point<int> expected; } cases[] = {
        { 0.25f, 0.75f, { 50, 25 } },
        { 0.0f,  0.0f,  { 0, 100 } },
        { 1.0f,  1.0f,  { 200, 0 } },
        { 0.5f,  0.5f,  { 100, 50 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XYDragComponent::handlePosition (c.x, c.y, 200, 100), c.expected) << c.x << ", " << c.y;
}

TEST (XYDragGeometry, TheGrabAreaWidensWithTheSenseFactorAndHiddenLinesCannotBeGrabbed)
{
    const juce::Point<int> handle { 100, 50 };

    // With radius 4 and sense factor 2 the handle reaches less than 8 pixels: 7 away is a hit, 8
    // is not. The flags of Hover stand for the handle, the vertical line and the horizontal line.
    // showH belongs to the horizontal value and so governs the vertical line, which is why the
    // "line hidden" case misses at (102, 10).
    const struct { const char* name; juce::Point<float> pointer; bool showH, showV; XYDragComponent::Hover expected; } cases[] = {
        { "on the handle",            { 100, 50 },  true,  true,  { true,  true,  true } },
        { "inside sense * radius",    { 107, 50 },  true,  true,  { true,  false, true } },
        { "at sense * radius",        { 108, 50 },  true,  true,  { false, false, true } },
        { "on the vertical line",     { 102, 10 },  true,  true,  { false, true,  false } },
        { "line hidden",              { 102, 10 },  false, true,  { false, false, false } },
        { "on the horizontal line",   { 10, 52.5f }, true, true,  { false, false, true } },
        { "nowhere",                  { 10, 10 },   true,  true,  { false, false, false } },
    };

    // 4 is the handle's radius and 2 the sense factor.
    for (const auto& c : cases)
        EXPECT_TRUE (XYDragComponent::hoverAt (c.pointer, handle, 4.0f, 2.0f, c.showH, c.showV) == c.expected) << c.name;
}

TEST (XYDragMenu, OnlyADiscreteParameterWithFewStepsOffersAMenuBuiltFromItsValueTexts)
{
    // The parameters stand alone without a processor, which is enough because the menu functions
    // only ask the parameter itself.
    juce::AudioParameterChoice mode ({ "mode", 1 }, "Mode", { "Low", "Mid", "High" }, 1);
    juce::AudioParameterBool enabled ({ "on", 1 }, "On", false);
    juce::AudioParameterFloat continuous ({ "gain", 1 }, "Gain", juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f);
    juce::AudioParameterFloat stepped ({ "step", 1 }, "Step", juce::NormalisableRange<float> (0.0f, 2.0f, 0.5f), 0.0f);

    juce::StringArray manyChoices;
    // The <= makes one choice more than maxMenuSteps, the smallest list that must be refused.
    for (int i = 0; i <= XYDragComponent::maxMenuSteps; ++i)
        manyChoices.add (juce::String (i));
    juce::AudioParameterChoice huge ({ "huge", 1 }, "Huge", manyChoices, 0);

    EXPECT_EQ (XYDragComponent::menuChoices (mode), juce::StringArray ({ "Low", "Mid", "High" }));
    EXPECT_EQ (XYDragComponent::menuChoices (enabled).size(), 2);
    EXPECT_TRUE (XYDragComponent::menuChoices (continuous).isEmpty()) << "a continuous parameter reports 2^31 steps";
    EXPECT_TRUE (XYDragComponent::menuChoices (stepped).isEmpty()) << "JUCE does not call a stepped float discrete";
    EXPECT_TRUE (XYDragComponent::menuChoices (huge).isEmpty());

    // Items count from 1, so the value is (item - 1) / (count - 1): item 3 of 3 gives 1, item 1
    // gives 0, and item 3 of the 5 steps gives 2 / 4 = 0.5.
    EXPECT_FLOAT_EQ (XYDragComponent::normalisedValueForItem (mode, 3, 3), 1.0f);
    EXPECT_FLOAT_EQ (XYDragComponent::normalisedValueForItem (mode, 1, 3), 0.0f);
    EXPECT_FLOAT_EQ (XYDragComponent::normalisedValueForItem (stepped, 3, 5), 0.5f);
    EXPECT_FLOAT_EQ (XYDragComponent::normalisedValueForItem (continuous, 2, 3), 0.5f);
}

//==============================================================================
TEST_F (EngineFixture, AnXYPadWithoutParametersDrawsItsHandleAtItsOwnValues)
{
    builder->registerJUCEFactories();
    build (R"(<magic><View display="contents">
                <XYDragComponent id="pad" pos-x="0" pos-y="0" pos-width="200" pos-height="100"/>
              </View></magic>)", 200, 100);

    auto* pad = padOf (*this);
    ASSERT_NE (pad, nullptr);
    ASSERT_EQ (pad->getBounds().getWidth(), 200);

    // With no parameter bound, the attachments hold the values themselves.
    pad->getXAttachment().setNormalisedValue (0.25f);
    pad->getYAttachment().setNormalisedValue (0.75f);
    EXPECT_EQ (pad->getHandlePosition(), juce::Point<int> (50, 25));

    // Both lines and the handle share the colour at rest: the handle is where they cross and the
    // pixels around it stay empty (the gap of 1.8 radii).
    const auto image = PixelProbe::snapshot (*pad);
    EXPECT_TRUE (PixelProbe::isNear (image.getPixelAt (50, 25), darkOrange));
    EXPECT_TRUE (PixelProbe::isNear (image.getPixelAt (10, 25), darkOrange)) << "horizontal line at the handle's height";
    EXPECT_TRUE (PixelProbe::isNear (image.getPixelAt (50, 80), darkOrange)) << "vertical line through the handle";
    // Six pixels right of the handle's centre and on the height of the horizontal line, so an
    // unbroken line would be painted here.
    EXPECT_EQ (image.getPixelAt (50 + 6, 25).getAlpha(), 0) << "gap beside the handle";
}

TEST_F (EngineFixture, TheCrosshairStyleChoosesTheLinesDrawn)
{
    builder->registerJUCEFactories();

    // The names go by the value a line follows, not by its direction. An unknown word falls back
    // to both lines.
    const struct { const char* value; bool horizontalLine, verticalLine; } cases[] = {
        { "no-crosshair", false, false },
        { "vertical",     true,  false },   // the line that follows the vertical value runs horizontally
        { "horizontal",   false, true },
        { "crosshair",    true,  true },
        { "nonsense",     true,  true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        build ((juce::String (R"(<magic><View display="contents"><XYDragComponent id="pad" xy-crosshair=")") + c.value
                + R"(" pos-x="0" pos-y="0" pos-width="200" pos-height="100"/></View></magic>)").toRawUTF8(), 200, 100);

        // Each build makes a new pad, so the pointer is fetched again and the values are set again
        // for every case.
        auto* pad = padOf (*this);
        ASSERT_NE (pad, nullptr);
        // Puts the handle at (100, 50). The points (10, 50) and (100, 90) then lie on one line
        // each, far enough from the handle not to touch it.
        pad->getXAttachment().setNormalisedValue (0.5f);
        pad->getYAttachment().setNormalisedValue (0.5f);

        const auto image = PixelProbe::snapshot (*pad);
        EXPECT_EQ (image.getPixelAt (10, 50).getAlpha() > 0, c.horizontalLine);
        EXPECT_EQ (image.getPixelAt (100, 90).getAlpha() > 0, c.verticalLine);
        // Drawing and grabbing have to agree: where no line is shown the pad lets the mouse
        // through to what lies behind it.
        EXPECT_EQ (pad->hitTest (10, 50), c.horizontalLine) << "only a shown line can be grabbed";
        EXPECT_EQ (pad->hitTest (100, 90), c.verticalLine);
    }
}

TEST_F (EngineFixture, HostileXYStyleNumbersAreKeptWithinBounds)
{
    builder->registerJUCEFactories();
    // 1e300 does not fit into a float, whose largest value is about 3.4e38, and a negative sense
    // factor would make the grab area negative.
    build (R"(<magic><View><XYDragComponent id="pad" xy-radius="1e300" xy-sense-factor="-5"/></View></magic>)");

    auto* pad = padOf (*this);
    ASSERT_NE (pad, nullptr);
    EXPECT_LE (pad->getRadius(), 10000.0f);
    EXPECT_GE (pad->getSenseFactor(), 0.0f);
    // Painting with the limited numbers must also come to an end and give an image.
    EXPECT_FALSE (PixelProbe::snapshot (*pad).isNull());
}

//==============================================================================
namespace
{
    /** A pad of 200 by 100 in a window, bound to "x" and "y" (0..1) and offering "mode" (three steps,
        "Mid" chosen) on a right click, with more attributes for the node when given.
    */
    struct PadSession : public DesktopSession
    {
        // The parameters are added before show, so that the layout finds them when it binds the
        // pad. Tests check isOpen before they touch the pad, as without a display there is no
        // window to send the mouse to.
        explicit PadSession (const char* extraAttributes = "")
        {
            // Both values at 0.5 put the handle at (100, 50), the starting point the mouse tests
            // count on.
            x = addFloat (state, "x", 0.0f, 1.0f, 0.5f);
            y = addFloat (state, "y", 0.0f, 1.0f, 0.5f);
            state.addParameter (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "mode", 1 }, "Mode",
                                                                               juce::StringArray { "Low", "Mid", "High" }, 1));
            mode = state.getParameter ("mode");

            // extraAttributes goes into the tag as it is, so it must be well-formed XML and must
            // not repeat an attribute given here.
            show ((juce::String (R"(<magic><View display="contents"><XYDragComponent id="pad" parameter-x="x" parameter-y="y" right-click="mode" )")
                   + extraAttributes + R"( pos-x="0" pos-y="0" pos-width="200" pos-height="100"/></View></magic>)").toRawUTF8(),
                  200, 100);
            pad = padOf (*this);
        }

        // Turns a point in the pad's own pixels into the coordinates that press, moveTo and
        // release are given.
        juce::Point<float> at (float px, float py) const    { return pointIn (*pad, { px, py }); }

        juce::RangedAudioParameter* x = nullptr;
        juce::RangedAudioParameter* y = nullptr;
        juce::RangedAudioParameter* mode = nullptr;
        // Not owned: the layout's item holds the component, so the pointer dangles once the pad's
        // node has been removed.
        XYDragComponent* pad = nullptr;
    };

    /** The open popup menu's window, or null. */
    juce::Component* findMenuWindow (const juce::Component& except)
    {
        auto& desktop = juce::Desktop::getInstance();

        // Takes the first showing desktop window other than the given one, so it finds the menu
        // only while the test has no further window open.
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* component = desktop.getComponent (i); component != &except && component->isShowing())
                return component;

        return nullptr;
    }

    struct MenuEntry
    {
        juce::String text;
        bool ticked;
    };

    /** The entries of a menu window as its accessibility tree tells them. A menu whose target sits
        in an inaccessible tree (as the engine's items are by default) hides its tree too; the test
        opens it to read it.
    */
    std::vector<MenuEntry> entriesOf (juce::Component& menu)
    {
        std::vector<MenuEntry> entries;
        menu.setAccessible (true);

        // A std::function because the lambda has to call itself by name.
        std::function<void (juce::Component&)> visit = [&] (juce::Component& component)
        {
            // A component outside the accessibility tree has no handler, hence the null check; its
            // children are visited all the same.
            if (auto* handler = component.getAccessibilityHandler(); handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem)
                entries.push_back ({ handler->getTitle(), handler->getCurrentState().isChecked() });

            for (auto* child : component.getChildren())
                visit (*child);
        };

        visit (menu);
        return entries;
    }

    /** Picks the menu's item by number (from 1) with the keyboard, as a user would. */
    void pickItem (juce::Component& menu, int item)
    {
        // With nothing highlighted the first press lands on item 1, so as many presses as the
        // number are needed. This holds for menus without separators or disabled items, which the
        // down key would skip.
        for (int i = 0; i < item; ++i)
            menu.keyPressed (juce::KeyPress (juce::KeyPress::downKey));

        menu.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    }
}

TEST (XYDragMouse, JumpToClickMovesBothValuesAtOnceAndDragsBoth)
{
    // Without this attribute a press at (150, 80), far from the handle and its lines, would pass
    // through the pad.
    PadSession session ("xy-jump-to-click=\"1\"");
    if (! session.isOpen()) GTEST_SKIP() << "needs a display";

    ParameterSpy spyX (*session.x), spyY (*session.y);

    session.press (session.at (150, 80));
    // The press alone sets the values: 150 / 200 = 0.75 and 1 - 80 / 100 = 0.2.
    EXPECT_FLOAT_EQ (session.x->getValue(), 0.75f);
    EXPECT_FLOAT_EQ (session.y->getValue(), 0.2f);
    // Both gestures open with the press and, as checked below, close with the release, so a host
    // sees the whole drag as one change for each parameter.
    EXPECT_EQ (spyX.begun, 1);
    EXPECT_EQ (spyY.begun, 1);

    session.moveTo (session.at (20, 50));
    EXPECT_FLOAT_EQ (session.x->getValue(), 0.1f);
    EXPECT_FLOAT_EQ (session.y->getValue(), 0.5f);

    session.release (session.at (20, 50));
    EXPECT_EQ (spyX.ended, 1);
    EXPECT_EQ (spyY.ended, 1);
}

TEST (XYDragMouse, AGrabbedLineMovesOneValueAndTheHandleBoth)
{
    PadSession session ("xy-crosshair=\"vertical\"");
    if (! session.isOpen()) GTEST_SKIP() << "needs a display";

    // Handle at (100, 50); the only line runs horizontally at its height and moves y alone.
    ParameterSpy spyX (*session.x);
    // 80 pixels left of the handle, so this takes hold of the line and not of the handle.
    session.press (session.at (20, 50));
    session.moveTo (session.at (60, 25));
    session.release (session.at (60, 25));

    // The pointer also went from 20 to 60 sideways, which must not count; y becomes 1 - 25 / 100 =
    // 0.75.
    EXPECT_FLOAT_EQ (session.x->getValue(), 0.5f);
    EXPECT_FLOAT_EQ (session.y->getValue(), 0.75f);
    // Not even an empty gesture may open on the value that is not dragged, as a host could record
    // it.
    EXPECT_EQ (spyX.begun, 0);

    // Away from handle and line the click passes through: nothing moves.
    session.press (session.at (20, 90));
    // The line now runs at height 25, so this drag from (20, 90) starts 65 pixels below it.
    session.moveTo (session.at (30, 95));
    session.release (session.at (30, 95));
    EXPECT_FLOAT_EQ (session.y->getValue(), 0.75f);
}

TEST (XYDragMouse, DraggingBeyondThePadGivesTheParameterTheRawProportionAndAnOwnValueOne)
{
    PadSession session;
    if (! session.isOpen()) GTEST_SKIP() << "needs a display";

    ParameterSpy spyX (*session.x);
    session.press (session.at (100, 50));
    session.moveTo (session.at (250, 50));
    session.release (session.at (250, 50));

    ASSERT_FALSE (spyX.heard.empty());
    // 250 / 200 = 1.25 goes to the listeners unlimited, while the parameter itself keeps its value
    // within its range and reads 1.
    EXPECT_FLOAT_EQ (spyX.heard.back(), 1.25f);
    EXPECT_FLOAT_EQ (session.x->getValue(), 1.0f);

    // The same drag with y unbound: the pad's own value stops at 1.
    session.pad->setParameterY (nullptr);
    // The handle now sits at x = 200, just outside the pad's last column, so the press lands one
    // pixel to its left, still within reach.
    session.press (session.at (199, 50));
    session.moveTo (session.at (200, -100));
    session.release (session.at (200, -100));
    // Height -100 would give 1 + 100 / 100 = 2; with no parameter behind it the attachment limits
    // the value itself.
    EXPECT_FLOAT_EQ (session.pad->getYAttachment().getValue(), 1.0f);
}

TEST (XYDragMouse, RemovingParameterXDetachesItAndKeepsTheHandleWhereItWas)
{
    PadSession session;
    if (! session.isOpen()) GTEST_SKIP() << "needs a display";

    // Moves the handle to 0.25 * 200 = 50, away from the default, so a value that fell back to the
    // middle on detaching would be noticed.
    session.x->setValueNotifyingHost (0.25f);
    const auto before = session.pad->getHandlePosition();
    EXPECT_EQ (before.x, 50);

    auto node = session.builder->findGuiItemWithId ("pad")->getConfigNode();
    // The node is shared with the item, so removing the property reaches the pad at once; no
    // messages are dispatched before the checks.
    node.removeProperty (vantor::IDs::parameterX, nullptr);
    EXPECT_EQ (session.pad->getXAttachment().getParameter(), nullptr);
    EXPECT_EQ (session.pad->getHandlePosition(), before) << "the detached value is the proportion the parameter had";

    // Grabs the handle where it stayed, at (50, 50), and drags it to 150 / 200 = 0.75.
    session.press (session.at (50, 50));
    session.moveTo (session.at (150, 50));
    session.release (session.at (150, 50));
    EXPECT_FLOAT_EQ (session.x->getValue(), 0.25f) << "the parameter no longer follows the pad";
    EXPECT_FLOAT_EQ (session.pad->getXAttachment().getValue(), 0.75f);
}

TEST (XYDragMouse, ARightClickOffersTheStepsWithTheCurrentOneTickedAndSetsThePickedOne)
{
    PadSession session;
    if (! session.isOpen()) GTEST_SKIP() << "needs a display";

    ParameterSpy spyMode (*session.mode);
    session.press (session.at (100, 50), juce::ModifierKeys::rightButtonModifier);
    session.release (session.at (100, 50));

    juce::Component* menu = nullptr;
    // The menu does not have to be there when the click returns, so the search is repeated while
    // messages run. The predicate also stores the window it finds for use below.
    ASSERT_TRUE (session.waitFor ([&] { return (menu = findMenuWindow (session.window)) != nullptr; }));

    const auto entries = entriesOf (*menu);
    ASSERT_EQ (entries.size(), 3u);
    EXPECT_EQ (entries[0].text, "Low");
    EXPECT_FALSE (entries[0].ticked);
    // "Mid" has index 1, the value PadSession gave the parameter.
    EXPECT_TRUE (entries[1].ticked);
    EXPECT_FALSE (entries[2].ticked);

    pickItem (*menu, 3);
    // The pick takes effect through the message loop, so the test waits for the end of the
    // gesture, by which time the value has been set.
    ASSERT_TRUE (session.waitFor ([&] { return spyMode.ended > 0; }));
    EXPECT_EQ (session.mode->getCurrentValueAsText(), "High");
    EXPECT_EQ (spyMode.begun, 1);
    EXPECT_FLOAT_EQ (session.x->getValue(), 0.5f) << "the right click moves nothing";
}

TEST (XYDragMouse, AContinuousRightClickParameterOpensNoMenu)
{
    PadSession session;
    if (! session.isOpen()) GTEST_SKIP() << "needs a display";

    // x replaces "mode" as the parameter of the right click; as a continuous one it yields no
    // choices.
    session.pad->setRightClickParameter (session.x);
    session.press (session.at (100, 50), juce::ModifierKeys::rightButtonModifier);
    session.release (session.at (100, 50));

    // A menu could open late, so the loop runs for 200 ms before its absence means anything.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_EQ (findMenuWindow (session.window), nullptr);
}

TEST (XYDragMouse, APickFromAMenuWhosePadWasDeletedChangesNothing)
{
    PadSession session;
    if (! session.isOpen()) GTEST_SKIP() << "needs a display";

    session.press (session.at (100, 50), juce::ModifierKeys::rightButtonModifier);
    session.release (session.at (100, 50));

    // Turns null when the menu window is deleted, which the wait after the pick relies on; a plain
    // pointer would be left dangling.
    juce::Component::SafePointer<juce::Component> menu;
    ASSERT_TRUE (session.waitFor ([&] { return (menu = findMenuWindow (session.window)) != nullptr; }));

    // The pad goes away with its node while the menu is still open; the pick comes after.
    auto view = session.builder->getGuiRootNode();
    // Removing the node deletes the pad, so session.pad must not be used from here on.
    view.removeChild (view.getChildWithProperty (vantor::IDs::id, "pad"), nullptr);
    ASSERT_EQ (session.builder->findGuiItemWithId ("pad"), nullptr);

    pickItem (*menu, 3);
    // The result is left unchecked, since the test is about the parameter and not about when the
    // window closes. The extra 100 ms below give a late menu callback the chance to run before the
    // value is read.
    session.waitFor ([&] { return menu == nullptr; });
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    // Item 3 would have set "High", so "Mid" shows that the pick did not reach the parameter.
    EXPECT_EQ (session.mode->getCurrentValueAsText(), "Mid");
}
