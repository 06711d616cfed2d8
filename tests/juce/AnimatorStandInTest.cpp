// JUCE's component animator as we patch it (see patches/): the stand-in window it puts on the
// desktop for a window that fades out or flies back (a drag's image does both) goes at shutdown with
// JUCE's other shutdown objects, before the X connection it was drawn through is closed. It used to
// be deleted with the desktop, after that connection: a stand-in still fading when the message loop
// stopped freed its paint image through a closed display and the process crashed on its way out.
// Needs a display (tools/run-tests.sh starts Xvfb).

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/MessagePump.h"

namespace juce
{
    // The patched peer's own hook: whether it keeps the image it paints into.
    bool juce_LinuxIsPaintImageHeld (ComponentPeer* peer);
}

namespace
{
    class FilledComponent : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override    { g.fillAll (juce::Colours::darkcyan); }
    };
}

// The stand-in is left on the screen when the test ends, as a drag's image can be when a program
// quits at once: this test program's own exit is the rest of the test.
TEST (AnimatorStandIn, AWindowStillFadingAtShutdownGoesBeforeTheXConnection)
{
    auto& desktop = juce::Desktop::getInstance();

    if (desktop.getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display";

    auto window = std::make_unique<FilledComponent>();
    window->setBounds (100, 100, 80, 60);
    window->addToDesktop (juce::ComponentPeer::windowIgnoresMouseClicks | juce::ComponentPeer::windowIsTemporary);
    window->setVisible (true);
    pump (50);

    desktop.getAnimator().fadeOut (window.get(), 60 * 1000);
    window.reset();

    ASSERT_EQ (desktop.getNumComponents(), 1);
    auto* standIn = desktop.getComponent (0);
    ASSERT_TRUE (pumpUntil ([standIn] { return juce::juce_LinuxIsPaintImageHeld (standIn->getPeer()); }))
        << "the stand-in is drawn and keeps its paint image";

    EXPECT_NE (dynamic_cast<juce::DeletedAtShutdown*> (standIn), nullptr);
    EXPECT_TRUE (desktop.getAnimator().isAnimating());
}
