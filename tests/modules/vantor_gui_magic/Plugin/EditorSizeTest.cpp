/*
 * Each row of a table pairs a root view, written as XML, and the caller's settings with the window
 * size, limits and aspect expected from EditorSize::decide(). The single test parses the XML,
 * calls decide() once per row and compares each field of the result. No editor or real display is
 * involved: the display area is passed in as a plain rectangle, so the results don't depend on the
 * machine.
 */
#include <gtest/gtest.h>

#include <vantor_gui_magic/Plugin/vantor_EditorSize.h>
#include <vantor_gui_magic/State/vantor_MagicProcessorState.h>

#include <optional>

using vantor::EditorSize;

namespace
{
    constexpr auto maxSide = vantor::MagicProcessorState::maxEditorSide;

    // Rows fill the members by position, so a change in their order must be made in the table too.
    // The first group is the input and the second, from the width on, is what decide() must
    // return.
    struct SizeCase
    {
        const char* what;
        const char* rootView;
        bool resizable, resizeCorner;
        // Empty when no editor size has been remembered.
        std::optional<juce::Point<int>> lastSize;
        juce::Rectangle<int> displayArea;

        int width, height;
        bool expectResizable, expectCorner;
        int minWidth, minHeight, maxWidth, maxHeight;
        // 0.0 means that no ratio is kept.
        double aspect;
    };

    // An empty area stands for a machine without displays. The maxima then fall back to maxSide
    // rather than to 0.
    const juce::Rectangle<int> noDisplay;
    const juce::Rectangle<int> twoScreens { 0, 0, 3840, 1050 };

    // Limits are settled before the size. With min 500 and max 300 the maximum becomes 500, and
    // the default width of 600 then comes down to 500. A maximum height of 0 likewise rises to the
    // default minimum of 10. In a fixed layout both limits equal the size itself, so 320 x 240
    // stays put although its XML asks for at least 400. Unusable numbers are bounded as well: a
    // width of -5 becomes 1 and 1e12 becomes maxSide.
    const SizeCase sizeCases[] = {
        { "defaults, without any display the maxima cap nothing",
          "<View/>", true, true, {}, noDisplay,
          600, 400, true, true, 10, 10, maxSide, maxSide, 0.0 },
        { "the displays' bounding box gives the default maxima",
          "<View width='800' height='500'/>", true, true, {}, twoScreens,
          800, 500, true, true, 10, 10, 3840, 1050, 0.0 },
        { "a resizable layout opens at the last size, without a corner when asked",
          "<View width='800' height='500'/>", true, false, juce::Point<int> (1000, 700), twoScreens,
          1000, 700, true, false, 10, 10, 3840, 1050, 0.0 },
        { "the layout's own limits and aspect",
          "<View min-width='300' min-height='200' max-width='1200' max-height='900' aspect='1.5'/>", true, true, {}, twoScreens,
          600, 400, true, true, 300, 200, 1200, 900, 1.5 },
        { "a last size beyond the limits is brought within them",
          "<View max-width='900'/>", true, true, juce::Point<int> (5000, 5000), twoScreens,
          900, 1050, true, true, 10, 10, 900, 1050, 0.0 },
        { "a maximum below its minimum is raised to it, and the size with it",
          "<View min-width='500' max-width='300' max-height='0'/>", true, true, {}, noDisplay,
          500, 10, true, true, 500, 10, 500, 10, 0.0 },
        { "a fixed layout ignores the last size, its limits, its aspect and the corner",
          "<View width='320' height='240' min-width='400' max-width='100' aspect='2'/>", false, true,
          juce::Point<int> (900, 700), twoScreens,
          320, 240, false, false, 320, 240, 320, 240, 0.0 },
        { "numbers from layout text are kept to sizes a window can take",
          "<View width='-5' height='1e12' aspect='-2'/>", false, true, {}, noDisplay,
          1, maxSide, false, false, 1, maxSide, 1, maxSide, 0.0 },
        { "text, huge and negative limits in a resizable layout",
          "<View width='abc' min-width='-40' max-height='1e30' aspect='1e-9'/>", true, true, {}, noDisplay,
          1, 400, true, true, 0, 10, maxSide, maxSide, 0.0 },
    };
}

TEST (EditorSize, DecidesSizeAndLimitsFromTheRootView)
{
    for (const auto& c : sizeCases)
    {
        // Names the row in each failure message, since all rows share the same checks.
        SCOPED_TRACE (c.what);
        const auto rootView = juce::ValueTree::fromXml (c.rootView);
        // A typing error in a row's XML stops the test here, before decide() could answer for an
        // invalid tree.
        ASSERT_TRUE (rootView.isValid());

        const auto size = EditorSize::decide (rootView, c.resizable, c.resizeCorner, c.lastSize, c.displayArea);

        EXPECT_EQ (size.width, c.width);
        EXPECT_EQ (size.height, c.height);
        EXPECT_EQ (size.resizable, c.expectResizable);
        EXPECT_EQ (size.resizeCorner, c.expectCorner);
        EXPECT_EQ (size.minWidth, c.minWidth);
        EXPECT_EQ (size.minHeight, c.minHeight);
        EXPECT_EQ (size.maxWidth, c.maxWidth);
        EXPECT_EQ (size.maxHeight, c.maxHeight);
        EXPECT_DOUBLE_EQ (size.aspect, c.aspect);
    }
}
