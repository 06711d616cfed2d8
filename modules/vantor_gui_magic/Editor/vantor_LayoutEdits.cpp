/*
 * A drop either moves the builder's selected node or goes through insertText, which parses the
 * text and builds a tree from it; both end in the builder's draggedItemOnto. Removal changes the
 * tree directly, in a fresh transaction of the builder's undo manager.
 */
#include "vantor_LayoutEdits.h"

#include "../Core/vantor_Identifiers.h"
#include "../Core/vantor_LayoutText.h"
#include "../Builder/vantor_MagicGUIBuilder.h"

namespace vantor
{

int LayoutEdits::insertIndexAfterRemoval (const juce::ValueTree& dragged, const juce::ValueTree& newParent,
                                          int insertIndex)
{
    if (insertIndex <= 0 || ! newParent.isValid() || dragged.getParent() != newParent)
        return insertIndex;

    // With children A, B, C, D, dropping A at index 3 gives 2, since C and D move up once A is
    // out, and the result is B, C, A, D. Dropping D at 1 stays 1.
    return newParent.indexOf (dragged) < insertIndex ? insertIndex - 1 : insertIndex;
}

void LayoutEdits::drop (MagicGUIBuilder& builder, const juce::String& description, const juce::ValueTree& target,
                        int insertIndex)
{
    if (description == IDs::dragSelected)
    {
        const auto selected = builder.getSelectedNode();

        if (! selected.isValid())
            return;

        // The index counts among the children of the node that will be the parent: the target
        // itself when it is a View, otherwise the target's parent.
        const auto newParent = target.getType() == IDs::view ? target : target.getParent();
        const auto index = insertIndexAfterRemoval (selected, newParent, insertIndex);

        // Dropped where it already stands: no move, and no undo step for one.
        if (index >= 0 && selected.getParent() == newParent && newParent.indexOf (selected) == index)
            return;

        builder.draggedItemOnto (selected, target, index);
        return;
    }

    insertText (builder, description, target, insertIndex);
}

void LayoutEdits::insertText (MagicGUIBuilder& builder, const juce::String& text, const juce::ValueTree& target,
                              int insertIndex)
{
    const auto xml = LayoutText::parse (text.toRawUTF8(), text.getNumBytesAsUTF8());

    if (xml == nullptr)
        return;

    const auto node = juce::ValueTree::fromXml (*xml);

    if (node.isValid())
        builder.draggedItemOnto (node, target, insertIndex);
}

bool LayoutEdits::canRemove (MagicGUIBuilder& builder, const juce::ValueTree& node)
{
    const auto rootView = builder.getConfigTree().getChildWithName (IDs::view);
    // isAChildOf accepts a descendant at any depth but not the root View itself, which keeps the
    // root in place.
    return rootView.isValid() && node.isAChildOf (rootView);
}

bool LayoutEdits::remove (MagicGUIBuilder& builder, juce::ValueTree node)
{
    if (! canRemove (builder, node))
        return false;

    auto& undo = builder.getUndoManager();
    // Without a new transaction the removal would join the previous edit, and one undo would
    // revert both.
    undo.beginNewTransaction();
    node.getParent().removeChild (node, &undo);
    return true;
}

} // namespace vantor
