// The colour and gradient rows in a window: a press on the value opens the panel in a call-out box on
// the desktop, "X" closes it, and a row deleted while its call-out is open is left alone. Needs a
// display (tools/run-tests.sh starts Xvfb) to itself: JUCE closes a call-out box as soon as another
// process's window takes the focus.

#include "../EngineFixture.h"
#include "../PeerMouse.h"
#include "support/TemporaryFolder.h"

#include <vantor_gui_magic/Editor/vantor_StyleColourPropertyComponent.h>
#include <vantor_gui_magic/Editor/vantor_StyleGradientPropertyComponent.h>

namespace
{
    void settle()
    {
        for (int i = 0; i < 10; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    /** A row of each kind in a window on the desktop. */
    struct RowWindowFixture : public EngineFixture
    {
        RowWindowFixture()
        {
            build (R"(<magic><View><TestItem id="knob" background-color="FF3080C0"/></View></magic>)");
            knob = builder->findGuiItemWithId ("knob")->getConfigNode();

            colour = std::make_unique<vantor::StyleColourPropertyComponent> (*builder, "background-color", knob);
            gradient = std::make_unique<vantor::StyleGradientPropertyComponent> (*builder, "background-gradient", knob);
            window.addAndMakeVisible (*colour);
            window.addAndMakeVisible (*gradient);
            colour->setBounds (0, 0, 300, 25);
            gradient->setBounds (0, 25, 300, 25);
            colour->refresh();
            gradient->refresh();

            window.setBounds (100, 100, 300, 50);
            window.addToDesktop (0);
            window.setVisible (true);
            settle();
            mouse.setPeer (window.getPeer());
        }

        ~RowWindowFixture() override
        {
            // Call-out boxes still open go with their panels.
            for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
                if (auto* box = dynamic_cast<juce::CallOutBox*> (juce::Desktop::getInstance().getComponent (i)))
                    box->dismiss();

            settle();
        }

        /** Presses and releases the left button on the centre of a row's value field. */
        void clickValueOf (vantor::StylePropertyComponent& row)
        {
            const auto centre = window.getLocalPoint (row.getEditor(), row.getEditor()->getLocalBounds().getCentre()).toFloat();
            mouse.moveTo (centre, 0);
            mouse.press (centre);
            mouse.release (centre);
            settle();
        }

        TemporaryFolder config;
        ScopedEnvironmentVariable xdg { "XDG_CONFIG_HOME", config.getFolder().getFullPathName().toRawUTF8() };
        juce::ValueTree knob;
        juce::Component window;
        PeerMouse mouse;
        std::unique_ptr<vantor::StyleColourPropertyComponent> colour;
        std::unique_ptr<vantor::StyleGradientPropertyComponent> gradient;
    };
}

TEST_F (RowWindowFixture, APressOpensThePanelInACallOutThatXCloses)
{
    ASSERT_NE (window.getPeer(), nullptr) << "needs a display";

    clickValueOf (*colour);
    auto* colourPanel = colour->getColourPanel();
    ASSERT_NE (colourPanel, nullptr);
    EXPECT_NE (colourPanel->findParentComponentOfClass<juce::CallOutBox>(), nullptr);
    EXPECT_EQ (colourPanel->getSelector().getCurrentColour(), juce::Colour (0xff3080c0));
    EXPECT_EQ (colourPanel->getBounds().getWidth(), vantor::ColourPanel::defaultWidth);

    colourPanel->getCloseButton().triggerClick();
    settle();
    EXPECT_EQ (colour->getColourPanel(), nullptr);

    clickValueOf (*gradient);
    auto* gradientPanel = gradient->getGradientPanel();
    ASSERT_NE (gradientPanel, nullptr);
    EXPECT_NE (gradientPanel->findParentComponentOfClass<juce::CallOutBox>(), nullptr);

    gradientPanel->getCloseButton().triggerClick();
    settle();
    EXPECT_EQ (gradient->getGradientPanel(), nullptr);
    EXPECT_EQ (knob["background-color"], "FF3080C0");
    EXPECT_FALSE (knob.hasProperty ("background-gradient"));
}

TEST_F (RowWindowFixture, RowsDeletedWhileTheirCallOutsAreOpenTakeTheirCallOutsWithThem)
{
    ASSERT_NE (window.getPeer(), nullptr) << "needs a display";

    // A call-out belongs to the row that opened it: it goes with the row, and writes nothing.
    colour->showColourPanel();
    juce::Component::SafePointer<vantor::ColourPanel> colourPanel (colour->getColourPanel());
    ASSERT_NE (colourPanel, nullptr);
    colour.reset();
    settle();

    EXPECT_EQ (colourPanel, nullptr);
    EXPECT_EQ (knob["background-color"], "FF3080C0");

    gradient->showGradientPanel();
    juce::Component::SafePointer<vantor::GradientPanel> gradientPanel (gradient->getGradientPanel());
    ASSERT_NE (gradientPanel, nullptr);
    gradient.reset();
    settle();

    EXPECT_EQ (gradientPanel, nullptr);
    EXPECT_FALSE (knob.hasProperty ("background-gradient"));
}
