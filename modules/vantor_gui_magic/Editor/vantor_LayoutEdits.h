#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace vantor
{

class MagicGUIBuilder;

/** The edits the layout editor makes to a builder's GUI tree from a drop or a key, each one undo
    step through the builder's undo manager. Whatever arrives from outside (dropped text, the
    clipboard) is read as layout text (LayoutText), so text that is not readable UTF-8, not XML or
    beyond the layout bounds changes nothing. Message thread only.
*/
struct LayoutEdits
{
    /** The position a node is inserted at, among the children of its new parent, once it has been
        taken from where it stands: a node moved down within its own parent leaves a gap above the
        place it was dropped at, so the place moves up by one. Other indices (and -1) stay.
    */
    static int insertIndexAfterRemoval (const juce::ValueTree& dragged, const juce::ValueTree& newParent,
                                        int insertIndex);

    /** Drops a drag description onto a node at an insert index among its children (-1 for none):
        "selected" moves the builder's selected node (nothing when none is selected), any other text
        is read as layout text and inserts the node it holds. A node dropped at the place it already
        has changes nothing; the builder refuses drops onto the node itself or a descendant and
        drops that would leave the layout bounds.
    */
    static void drop (MagicGUIBuilder& builder, const juce::String& description, const juce::ValueTree& target,
                      int insertIndex);

    /** Reads text from outside (a drop, the clipboard) as layout text and inserts the node it holds
        as MagicGUIBuilder::draggedItemOnto does: into a "View" target, beside any other. Text that is
        not layout text, or a node the builder refuses, changes nothing.
    */
    static void insertText (MagicGUIBuilder& builder, const juce::String& text, const juce::ValueTree& target,
                            int insertIndex);

    /** True when the node can be taken out of the layout: it stands somewhere below the layout's root
        "View" (the root itself, and nodes outside it, stay).
    */
    static bool canRemove (MagicGUIBuilder& builder, const juce::ValueTree& node);

    /** Removes the node from its parent as one undo step when canRemove allows it; true when removed. */
    static bool remove (MagicGUIBuilder& builder, juce::ValueTree node);
};

} // namespace vantor
