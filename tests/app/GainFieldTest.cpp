#include "InProcessProgram.h"

#include "DeviceProtocol.h"

using namespace DeviceProtocol;

// The gain value field's editor commits and closes when its window loses the keyboard focus, so this
// test runs alone on the display (see tests/CMakeLists.txt).

using GainField = InProcessProgram;

TEST_F (GainField, KeepsToTheGainRange)
{
    startLinked();
    pump (300);

    auto& field = label ("gainLabel");

    // While off, a click does not open the editor.
    panel().toggleNoiseCancel();
    pump (300);
    panel().mouseDown (mouseEventOn (field));
    EXPECT_EQ (field.getCurrentTextEditor(), nullptr);

    panel().toggleNoiseCancel();
    pump (300);
    simulated_vrx50::clearWrittenReports();
    panel().mouseDown (mouseEventOn (field));
    ASSERT_NE (field.getCurrentTextEditor(), nullptr);
    EXPECT_TRUE (field.getCurrentTextEditor()->getHighlightedRegion().isEmpty());

    const auto type = [&] (const juce::String& text)
    {
        auto* editor = field.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText ({}, false);
        editor->insertTextAtCaret (text);
        pump (100);
    };

    const auto shown = [&] { return field.getCurrentTextEditor()->getText(); };

    type ("150");
    EXPECT_EQ (shown(), "100");
    EXPECT_EQ (slider().getValue(), 100.0);

    type ("0");
    EXPECT_EQ (shown(), "");
    EXPECT_EQ (slider().getValue(), 1.0);

    type ("1234");
    EXPECT_EQ (shown(), "100");

    type ("42");
    EXPECT_EQ (slider().getValue(), 42.0);
    EXPECT_EQ (panel().getGain(), 42);

    // While the editor is open the gain goes out 1000 ms after the last change.
    pump (300);
    EXPECT_TRUE (valuesWritten (kCmdGain).empty());
    ASSERT_TRUE (pumpUntil ([&] { return valuesWritten (kCmdGain) == std::vector<int> { 42 }; }, 2000));

    // Committing an empty field shows 1.
    pump (300);
    panel().mouseDown (mouseEventOn (field));
    ASSERT_NE (field.getCurrentTextEditor(), nullptr);
    field.getCurrentTextEditor()->setText ({}, false);
    field.hideEditor (false);
    EXPECT_EQ (field.getText(), "1");
}

namespace
{
    /** Runs xdotool with the arguments to its end; X input it makes is read when the test pumps. */
    void xdotool (const juce::StringArray& arguments)
    {
        juce::StringArray command { "xdotool" };
        command.addArray (arguments);
        juce::ChildProcess process;
        ASSERT_TRUE (process.start (command, 0));
        process.waitForProcessToFinish (10000);
    }
}

TEST_F (GainField, KeepsWhatIsTypedWhileTheDeviceAnswersAWrittenGain)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display (tools/run-tests.sh starts Xvfb)";

    startLinked();
    pump (300);

    auto& field = label ("gainLabel");
    auto* peer = window().getPeer();
    ASSERT_NE (peer, nullptr);
    const auto windowId = juce::String ((juce::pointer_sized_uint) peer->getNativeHandle());
    const auto centre = field.getScreenBounds().getCentre() - window().getScreenPosition();

    xdotool ({ "mousemove", "--window", windowId, juce::String (centre.x), juce::String (centre.y) });
    xdotool ({ "click", "1" });
    ASSERT_TRUE (pumpUntil ([&] { return field.getCurrentTextEditor() != nullptr; }));
    simulated_vrx50::clearWrittenReports();

    // The field opens on the device's 50 with the caret in front of it: all of it is typed over. The
    // first digit goes out a second later and the device answers with its status report, which moves
    // the slider; the field stays open with the digit in it.
    xdotool ({ "key", "ctrl+a" });
    xdotool ({ "type", "4" });
    ASSERT_TRUE (pumpUntil ([&] { return valuesWritten (kCmdGain) == std::vector<int> { 4 }; }, 3000));
    pump (500);
    ASSERT_NE (field.getCurrentTextEditor(), nullptr) << "the device's answer closed the field";
    EXPECT_EQ (field.getCurrentTextEditor()->getText(), "4");

    xdotool ({ "type", "2" });
    xdotool ({ "key", "Return" });
    ASSERT_TRUE (pumpUntil ([&] { return valuesWritten (kCmdGain) == std::vector<int> { 4, 42 }; }, 3000));
    pump (300);
    EXPECT_EQ (field.getCurrentTextEditor(), nullptr);
    EXPECT_EQ (field.getText(), "42");
    EXPECT_EQ (panel().getGain(), 42);
    EXPECT_EQ (slider().getValue(), 42.0);
}
