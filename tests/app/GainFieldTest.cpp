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
