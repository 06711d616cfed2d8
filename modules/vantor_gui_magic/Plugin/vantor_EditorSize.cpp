/*
 * Turns a layout root's properties into the size and resize limits of an editor window. Numbers
 * are read through side, which supplies a fallback for a missing property and hands the rest to
 * limitedNumber with its bounds. A fixed window returns early with limits equal to its size;
 * otherwise the last size replaces the layout's before the limits are applied.
 */
#include "vantor_EditorSize.h"

#include "../Core/vantor_Identifiers.h"
#include "../State/vantor_MagicProcessorState.h"
#include "../Core/vantor_TextHelpers.h"

namespace vantor
{

namespace
{
    constexpr auto maxSide = MagicProcessorState::maxEditorSide;

    int side (const juce::ValueTree& node, const juce::Identifier& name, int minimum, int fallback)
    {
        if (! node.hasProperty (name))
            return fallback;

        return static_cast<int> (limitedNumber (node.getProperty (name), minimum, maxSide, fallback));
    }

    int defaultMaximum (int displaySide)
    {
        // With no display the side is 0, and a maximum of 0 would leave no usable size, so maxSide
        // stands in.
        return displaySide > 0 ? juce::jmin (displaySide, maxSide) : maxSide;
    }
}

EditorSize EditorSize::decide (const juce::ValueTree& rootView, bool resizable, bool resizeCorner,
                               std::optional<juce::Point<int>> lastSize, juce::Rectangle<int> displayArea)
{
    EditorSize size;
    size.width = side (rootView, IDs::width, 1, 600);
    size.height = side (rootView, IDs::height, 1, 400);

    if (! resizable)
    {
        size.resizable = false;
        size.resizeCorner = false;
        size.minWidth = size.maxWidth = size.width;
        size.minHeight = size.maxHeight = size.height;
        return size;
    }

    if (lastSize.has_value())
    {
        size.width = juce::jlimit (1, maxSide, lastSize->x);
        size.height = juce::jlimit (1, maxSide, lastSize->y);
    }

    size.resizeCorner = resizeCorner;
    size.minWidth = side (rootView, IDs::minWidth, 0, 10);
    size.minHeight = side (rootView, IDs::minHeight, 0, 10);
    // Raising the maximum keeps the range ordered for jlimit below: a minimum of 800 with a
    // maximum of 500 gives 800 for both.
    size.maxWidth = juce::jmax (size.minWidth, side (rootView, IDs::maxWidth, 1, defaultMaximum (displayArea.getWidth())));
    size.maxHeight = juce::jmax (size.minHeight, side (rootView, IDs::maxHeight, 1, defaultMaximum (displayArea.getHeight())));
    // A minimum may be 0 but a window needs at least 1 pixel; a last width of 300 with a minimum
    // of 400 opens at 400.
    size.width = juce::jlimit (juce::jmax (1, size.minWidth), size.maxWidth, size.width);
    size.height = juce::jlimit (juce::jmax (1, size.minHeight), size.maxHeight, size.height);

    const auto aspect = rootView.hasProperty (IDs::aspect) ? limitedNumber (rootView.getProperty (IDs::aspect), 0.0, maxSide, 0.0)
                                                           : 0.0;
    size.aspect = aspect >= 1.0 / maxSide ? aspect : 0.0;
    return size;
}

} // namespace vantor
