/*
 * Draws a text editor's outline into a 40 x 20 image and checks when it appears and how thick it
 * is. Both tests pass an OutlinedEditor, whose parent and enabled state vary, through
 * drawOutline(), which calls the look-and-feel directly. A missing outline shows as a blank image.
 */
#include "../PixelProbe.h"

#include <vantor_gui_magic/LookAndFeels/vantor_CustomTextEditor.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{

const juce::Colour outlineColour (0xffff0000);
const juce::Colour focusedOutlineColour (0xff00ff00);

/** An editor with both outline colours set. */
struct OutlinedEditor : public juce::TextEditor
{
    // The focused colour differs from the normal one, so an unfocused editor drawn with it would
    // leave no pixel of the expected colour.
    OutlinedEditor()
    {
        setColour (juce::TextEditor::outlineColourId, outlineColour);
        setColour (juce::TextEditor::focusedOutlineColourId, focusedOutlineColour);
    }
};

juce::Image drawOutline (vantor::CustomTextEditor& lookAndFeel, juce::TextEditor& editor)
{
    return PixelProbe::paint (40, 20, [&] (juce::Graphics& g) { lookAndFeel.drawTextEditorOutline (g, 40, 20, editor); });
}

} // namespace

TEST (CustomTextEditorTest, OutlineIsOnePixelWideAndSkippedWhenDisabled)
{
    struct Case
    {
        const char* name;
        bool enabled, parentEnabled, readOnly;
        bool drawn;
    };

    // A read-only editor keeps its outline; being disabled, directly or through the parent,
    // removes it.
    const std::vector<Case> cases {
        { "editable",        true,  true,  false, true },
        { "read-only",       true,  true,  true,  true },
        { "disabled",        false, true,  false, false },
        { "parent disabled", true,  false, false, false },
    };

    vantor::CustomTextEditor lookAndFeel;

    for (const auto& c : cases)
    {
        juce::Component parent;
        OutlinedEditor editor;
        editor.setReadOnly (c.readOnly);
        editor.setEnabled (c.enabled);
        parent.setEnabled (c.parentEnabled);
        // JUCE reports a component as enabled only if its parents are too, so the editor must be a
        // child before it is drawn for the parent's state to count.
        parent.addAndMakeVisible (editor);

        const auto image = drawOutline (lookAndFeel, editor);

        if (c.drawn)
        {
            EXPECT_EQ (PixelProbe::boundsOfColour (image, outlineColour), juce::Rectangle<int> (40, 20)) << c.name;
            EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0) << c.name << ": the outline is one pixel wide";
            // Two full rows of 40 and two columns of 18, without the corners already counted, make
            // 116 pixels.
            EXPECT_EQ (PixelProbe::countPixels (image, image.getBounds(), [] (juce::Colour p) { return p.getAlpha() != 0; }),
                       2 * 40 + 2 * 18) << c.name;
        }
        else
        {
            EXPECT_TRUE (PixelProbe::isBlank (image)) << c.name;
        }
    }
}

TEST (CustomTextEditorTest, NoOutlineInsideAnAlertWindow)
{
    // An alert window lays itself out on a monitor, so this needs a display.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    vantor::CustomTextEditor lookAndFeel;
    juce::AlertWindow alert ("", "", juce::MessageBoxIconType::NoIcon);
    OutlinedEditor editor;
    // The editor is enabled and editable, which gets an outline elsewhere, so a blank image here
    // comes down to the alert window as parent.
    alert.addAndMakeVisible (editor);

    EXPECT_TRUE (PixelProbe::isBlank (drawOutline (lookAndFeel, editor)));
}
