// The style property rows and the mouse listener with callbacks, driven by mouse events delivered to
// a window's peer as JUCE delivers them. Needs a display (tools/run-tests.sh starts Xvfb).

#include "../EngineFixture.h"
#include "../PeerMouse.h"

#include <vantor_gui_magic/Editor/vantor_MouseLambdas.h>
#include <vantor_gui_magic/Editor/vantor_StyleTextPropertyComponent.h>
#include <vantor_gui_magic/Editor/vantor_ToolBox.h>

namespace
{
    // The knob's tooltip comes from the class accent, which gives a double-click a node to open.
    // Its flex-grow is set nowhere, so that row has no origin.
    constexpr auto layout = R"(<magic>
        <Styles><Style name="default"><Classes><accent tooltip="from class"/></Classes></Style></Styles>
        <View><TestItem id="knob" class="accent"/></View></magic>)";

    void settle()
    {
        for (int i = 0; i < 5; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    /** A window on the desktop holding one component at (0, 0, 300, 25), and a mouse for it. */
    struct Window
    {
        // The content is not owned. The component has to be on the desktop before its peer can be
        // fetched, because the peer is created by addToDesktop().
        explicit Window (juce::Component& content)
        {
            component.addAndMakeVisible (content);
            content.setBounds (0, 0, 300, 25);
            component.setBounds (60, 60, 320, 60);
            component.addToDesktop (0);
            component.setVisible (true);
            mouse.setPeer (component.getPeer());
            settle();
        }

        // Runs before the members are destroyed, so the peer goes while both the component and the
        // mouse still exist.
        ~Window()   { component.removeFromDesktop(); }

        // Moves with no button held first, then presses and releases at the same spot. Two calls
        // in quick succession at one point count as a double-click.
        void click (juce::Point<float> at)
        {
            mouse.moveTo (at, 0);
            mouse.press (at);
            mouse.release (at);
        }

        juce::Component component;
        PeerMouse mouse;
    };

    /** A tool box that, as the properties editor does, clears the rows when it shows another node. */
    class ClearingToolBox : public vantor::ToolBox
    {
    public:
        // Keeps a reference to the test's own pointer, so resetting it destroys the row the test
        // has on screen.
        explicit ClearingToolBox (std::unique_ptr<juce::Component>& rowsToClear) : rows (rowsToClear) {}

        void stateWasReloaded() override {}
        void setSelectedNode (const juce::ValueTree&) override {}

        void setNodeToEdit (const juce::ValueTree& node) override
        {
            // Destroys the row while its double-click is still being handled. The row must not
            // touch its members after this call, and node must not refer to a tree stored inside
            // it.
            rows.reset();
            shown.push_back (node);   // read after the row that handed it over is gone
        }

        std::vector<juce::ValueTree> shown;

    private:
        std::unique_ptr<juce::Component>& rows;
    };
}

TEST (StylePropertyRowsMouse, DoubleClickOpensTheOriginInTheToolBox)
{
    EngineHarness harness;
    harness.build (layout);
    auto& builder = *harness.builder;
    const auto knob = builder.findGuiItemWithId ("knob")->getConfigNode();
    const auto accent = builder.getStylesheet().getCurrentStyle().getChildWithName ("Classes").getChildWithName ("accent");

    juce::Component host;
    std::unique_ptr<juce::Component> row;
    ClearingToolBox* toolbox = nullptr;

    // The caller owns the tool box made here; the raw pointer is only for looking at it.
    vantor::ToolBox::setFactory ([&] (juce::Component&, vantor::MagicGUIBuilder&, const juce::String&)
    {
        auto made = std::make_unique<ClearingToolBox> (row);
        toolbox = made.get();
        return made;
    });
    builder.attachToolboxToWindow (harness.parent);
    settle();
    // The factory is static and the lambda refers to locals of this test, so it must not stay set
    // after them.
    vantor::ToolBox::setFactory ({});
    ASSERT_NE (toolbox, nullptr);

    Window window (host);

    struct Case
    {
        const char* property;
        bool opens;             // false: the value is the default, which has no place to open
    };

    // The tooltip row has the class as its origin, so the tool box opens once and clears the row;
    // the flex-grow row must survive the same clicks.
    for (const auto& c : { Case { "tooltip", true }, Case { "flex-grow", false } })
    {
        auto text = std::make_unique<vantor::StyleTextPropertyComponent> (builder, c.property, knob);
        text->refresh();
        host.addAndMakeVisible (*text);
        text->setBounds (host.getLocalBounds());
        // Ownership moves to the variable the tool box clears, which has to happen before the
        // clicks.
        row = std::move (text);
        toolbox->shown.clear();

        // 20 of 300 across and 12 of 25 down: the left part of the row, where the property's name
        // is, away from the editable label.
        const juce::Point<float> onName (20.0f, 12.0f);
        window.click (onName);
        window.click (onName);
        // Lets pending messages through before counting, so a late second opening would be seen.
        settle();

        ASSERT_EQ (toolbox->shown.size(), c.opens ? 1u : 0u) << c.property;
        EXPECT_EQ (row == nullptr, c.opens) << c.property;

        if (c.opens)
        {
            // Comparing trees compares identity, so this is the class node of the stylesheet
            // itself and not an equal copy.
            EXPECT_EQ (toolbox->shown.front(), accent);
        }
    }

    // The last case opened nothing, so its row still exists; it goes while the window, the host
    // and the builder are alive.
    row.reset();
}

TEST (StylePropertyRowsMouse, DoubleClickWithoutAToolBoxDoesNothing)
{
    EngineHarness harness;
    harness.build (layout);
    const auto knob = harness.builder->findGuiItemWithId ("knob")->getConfigNode();

    vantor::StyleTextPropertyComponent row (*harness.builder, "tooltip", knob);
    row.refresh();
    // There is an origin to open, so the tool box is the only thing the double-click lacks.
    ASSERT_TRUE (row.getOrigin().isValid());

    Window window (row);
    window.click ({ 20.0f, 12.0f });
    window.click ({ 20.0f, 12.0f });
    settle();
    EXPECT_FALSE (row.isDefinedOnNode());
}

TEST (MouseLambdas, FollowsTheComponentItIsAttachedTo)
{
    juce::Component host;
    Window window (host);

    auto first = std::make_unique<juce::Component>();
    juce::Component second;

    for (auto* c : { first.get(), &second })
    {
        host.addAndMakeVisible (*c);
        c->setInterceptsMouseClicks (true, false);
    }

    // The two areas do not overlap, and each point below lies inside just one of them.
    first->setBounds (0, 0, 100, 25);
    second.setBounds (150, 0, 100, 25);
    const juce::Point<float> onFirst (50.0f, 12.0f), onSecond (200.0f, 12.0f);

    std::vector<std::string> events;
    auto lambdas = std::make_unique<vantor::MouseLambdas>();
    // The callbacks read the name when an event arrives, so naming the components further down is
    // early enough.
    lambdas->mouseDownCallback = [&] (const juce::MouseEvent& e) { events.push_back ("down " + e.eventComponent->getName().toStdString()); };
    lambdas->mouseUpCallback = [&] (const juce::MouseEvent& e) { events.push_back ("up " + e.eventComponent->getName().toStdString()); };
    lambdas->doubleClickCallback = [&] (const juce::MouseEvent& e) { events.push_back ("double " + e.eventComponent->getName().toStdString()); };
    first->setName ("first");
    second.setName ("second");

    lambdas->attachTo (first.get());
    window.click (onFirst);
    window.click (onSecond);
    EXPECT_EQ (events, (std::vector<std::string> { "down first", "up first" }));

    // Re-attached: the first component is left, the second one heard, double-clicks included.
    events.clear();
    // The click on first separates the clicks on second from the earlier one there, so only the
    // last two pair up. The double-click is reported after the second up, not instead of it.
    lambdas->attachTo (&second);
    window.click (onFirst);
    window.click (onSecond);
    window.click (onSecond);
    EXPECT_EQ (events, (std::vector<std::string> { "down second", "up second", "down second", "up second", "double second" }));

    // The component goes first, then the listener: nothing is left behind to call.
    events.clear();
    lambdas->attachTo (first.get());
    first.reset();
    EXPECT_EQ (lambdas->getComponent(), nullptr);
    lambdas.reset();
    // The second component was listened to earlier; a registration left on it would now call a
    // deleted listener.
    window.click (onSecond);
    EXPECT_TRUE (events.empty());
}
