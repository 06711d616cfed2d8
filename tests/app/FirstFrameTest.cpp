#include "InProcessProgram.h"

#include "modules/vantor_gui_magic/ScreenGrab.h"

// The panel's first frame is read back from the X server, so this test runs alone on the display.

using FirstFrame = InProcessProgram;

TEST_F (FirstFrame, WithTheMicrophonePluggedInShowsTheUnlinkedSwitchAndButtonsWhole)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display (tools/run-tests.sh starts Xvfb)";

    start();

    // The switch's track beside its knob (the knob carries a label only once the link has come), and
    // the minus and plus buttons, in the panel.
    const juce::Rectangle<int> parts[] = { { 79, 77, 28, 18 }, { 164, 244, 32, 32 }, { 377, 244, 32, 32 } };
    const auto onScreen = [this] (juce::Rectangle<int> part) { return part + panel().getScreenPosition(); };

    // The message thread is the test's: nothing of the connect sequence runs between the paint and the
    // grab, so the grab shows the first frame as long as the panel is not linked yet.
    std::vector<juce::Image> firstFrame;
    ASSERT_TRUE (pumpUntil ([&]
    {
        const auto panelImage = ScreenGrab::grab (onScreen (panel().getLocalBounds()));
        return ! ScreenGrab::samePixels (panelImage, juce::Image (juce::Image::RGB, panelImage.getWidth(), panelImage.getHeight(), true));
    }, 5000));
    ASSERT_FALSE (panel().isLinked());

    for (const auto& part : parts)
        firstFrame.push_back (ScreenGrab::grab (onScreen (part)));

    // The same parts once the link has come and gone: the unlinked look, drawn with all its images.
    ASSERT_TRUE (pumpUntil ([this] { return panel().isLinked(); }, 5000));
    simulated_vrx50::unplug (device);
    ASSERT_TRUE (pumpUntil ([this] { return ! panel().isLinked(); }, 5000));
    pump (1000);

    for (size_t i = 0; i < std::size (parts); ++i)
        EXPECT_TRUE (ScreenGrab::samePixels (firstFrame[i], ScreenGrab::grabSettled (onScreen (parts[i]))))
            << "part " << i << " of the first frame differs from the unlinked look";
}
