// The rule by which the text and toggle button items bind their parameter.

#include <vantor_gui_magic/Items/vantor_RadioButtonHandler.h>

#include <gtest/gtest.h>

TEST (ButtonParameterBinding, AnAttachmentOnlyForAParameterWithoutRadioValue)
{
    const struct { const char* parameterId; juce::var radioValue; bool attaches; } cases[] = {
        { "gain", juce::var(),     true },
        { "gain", juce::var (3),   false },
        { "gain", juce::var (0),   false },  // 0 is a radio value, not "none"
        { "gain", juce::var (0.0), false },
        { "",     juce::var(),     false },
        { "",     juce::var (1),   false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (vantor::bindsParameterByAttachment (c.parameterId, c.radioValue), c.attaches)
            << "parameter \"" << c.parameterId << "\", radio value " << c.radioValue.toString();
}
