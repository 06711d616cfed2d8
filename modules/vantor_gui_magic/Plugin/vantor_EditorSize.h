#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace vantor
{

/** The size an editor window of a layout takes, and how it may be resized, worked out from the
    layout's root "View" alone: its "width" and "height" (600 x 400 when missing), its size limits
    ("min-width", "min-height", "max-width", "max-height") and its "aspect".

    The numbers come from layout text, so each one is kept to a size a window can take (1 to
    MagicProcessorState::maxEditorSide pixels; 0 for the minima); a maximum below its minimum is
    raised to it, and a resizable size is kept within its limits. When no display area is known (an
    empty box, as when no display is attached) the maxima default to maxEditorSide, so they cap
    nothing rather than allowing a size of 0.
*/
struct EditorSize
{
    int width = 600;
    int height = 400;

    /** False: a fixed window of width x height, no corner, limits equal to the size, no aspect. */
    bool resizable = true;
    bool resizeCorner = true;

    int minWidth = 10;
    int minHeight = 10;
    int maxWidth = 0;
    int maxHeight = 0;

    /** The fixed width/height ratio, or 0 for none. */
    double aspect = 0.0;

    /** Decides the size of the window for a root view, its "resizable" and "resize-corner" style
        values, the size the window had last (used only when resizable) and the bounding box of the
        displays' user areas (the default maxima).
    */
    static EditorSize decide (const juce::ValueTree& rootView, bool resizable, bool resizeCorner,
                              std::optional<juce::Point<int>> lastSize, juce::Rectangle<int> displayArea);
};

} // namespace vantor
