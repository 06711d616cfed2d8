/*
 * Shows the builder's layout nodes as rows of a juce::TreeView and keeps them in step by
 * rebuilding. Tree callbacks call updateTree, which looks the shown node up again and passes it to
 * setValueTree; that saves the open rows, drops the old rows and restores the state on new ones.
 * Sub-rows are made when a row opens, so findRow has to open rows on its way down to a deep node.
 * Selection runs both ways: a row the user selects is reported to the builder, while selections
 * made from code are sent without notification so that they do not echo back.
 */
#include "vantor_GUITreeEditor.h"

#include "vantor_LayoutEdits.h"
#include "vantor_ToolBoxColours.h"
#include "../Core/vantor_Identifiers.h"
#include "../Builder/vantor_MagicGUIBuilder.h"

namespace vantor
{

GUITreeEditor::GUITreeEditor (MagicGUIBuilder& builderToUse)
    : builder (builderToUse)
{
    treeView.setRootItemVisible (true);
    treeView.setMultiSelectEnabled (false);
    addAndMakeVisible (treeView);
}

GUITreeEditor::~GUITreeEditor()
{
    // The tree view refers to the root row without owning it, so it is detached before rootItem
    // deletes the row.
    tree.removeListener (this);
    treeView.setRootItem (nullptr);
}

void GUITreeEditor::updateTree()
{
    // Without a "View" child this passes an invalid tree, which empties the display.
    setValueTree (builder.getConfigTree().getChildWithName (IDs::view));
}

void GUITreeEditor::setValueTree (const juce::ValueTree& node)
{
    std::unique_ptr<juce::XmlElement> openness;

    // Must be read before the rows are cleared; the argument includes the scroll position.
    if (treeView.getRootItem() != nullptr)
        openness = treeView.getOpennessState (true);

    // The listener comes off the old node first, so that changes there no longer rebuild these
    // rows.
    tree.removeListener (this);
    tree = node;
    tree.addListener (this);

    if (rootItem != nullptr)
    {
        // The rows go while the tree view still holds them, so it drops their components at once,
        // even the one a drag that ends in this rebuild started from. The root row stays while the
        // same node is shown: a rebuild can come in the middle of its own drag too.
        rootItem->clearSubItems();

        // ValueTree equality means the same underlying node, not equal contents.
        if (rootItem->getNode() == tree)
        {
            // Sub-rows are made in itemOpennessChanged, which runs only when the state changes.
            // Left open, the emptied root would ignore the next setOpen (true) and stay without
            // rows.
            rootItem->setOpen (false);
        }
        else
        {
            treeView.setRootItem (nullptr);
            rootItem.reset();
        }
    }

    if (! tree.isValid())
        return;

    if (rootItem == nullptr)
    {
        rootItem = std::make_unique<GuiTreeItem> (builder, tree);
        treeView.setRootItem (rootItem.get());
    }

    // With nothing shown before there is no state to restore: the new root row stays closed and
    // the builder's selection is not looked up.
    if (openness == nullptr)
        return;

    // The open rows and the scroll position follow the rows' names; the selection follows the
    // builder's selected node (its row is opened up to, but not scrolled to), so a moved node stays
    // selected wherever it went, and rebuilding never changes what the builder has selected.
    treeView.restoreOpennessState (*openness, false);
    // The surviving root row may still be selected; this clears it even when the builder's node
    // has no row here.
    treeView.clearSelectedItems();

    if (auto* row = findRow (builder.getSelectedNode(), true))
        row->setSelected (true, true, juce::dontSendNotification);
}

void GUITreeEditor::setSelectedNode (const juce::ValueTree& node)
{
    if (rootItem == nullptr)
        return;

    if (! node.isValid())
    {
        treeView.clearSelectedItems();
        return;
    }

    // A node is not a child of itself, so the shown root also ends here and leaves the selection
    // alone.
    if (! node.isAChildOf (tree))
        return;

    if (auto* row = findRow (node, true))
    {
        row->setSelected (true, true, juce::dontSendNotification);
        treeView.scrollToKeepItemVisible (row);
    }
}

GUITreeEditor::GuiTreeItem* GUITreeEditor::findRow (const juce::ValueTree& node, bool openOnTheWay)
{
    if (rootItem == nullptr || ! node.isValid())
        return nullptr;

    if (node == tree)
        return rootItem.get();

    if (! node.isAChildOf (tree))
        return nullptr;

    // Child indexes from the shown node down to the wanted one. Child 2 of the root's child 1
    // gives {1, 2}. The walk up ends because the node was found to lie below tree.
    juce::Array<int> path;

    for (auto step = node; step != tree; step = step.getParent())
        path.insert (0, step.getParent().indexOf (step));

    juce::TreeViewItem* row = rootItem.get();

    for (const auto index : path)
    {
        // Opening comes before getSubItem, since a row that has not been opened yet has no
        // sub-rows to return.
        if (openOnTheWay)
            row->setOpen (true);
        else if (! row->isOpen())
            return nullptr;

        row = row->getSubItem (index);

        if (row == nullptr)
            return nullptr;
    }

    return dynamic_cast<GuiTreeItem*> (row);
}

void GUITreeEditor::paint (juce::Graphics& g)
{
    g.setColour (ToolBoxColours::outline);
    g.drawRect (getLocalBounds().toFloat(), 1.0f);

    g.setColour (ToolBoxColours::text);
    g.drawFittedText (juce::translate ("GUI tree"), juce::Rectangle<int> (2, 2, juce::jmax (0, getWidth() - 4), 20),
                      juce::Justification::centred, 1, 0.0f);
}

void GUITreeEditor::resized()
{
    // 25 pixels at the top hold the title and one pixel on the other sides shows the outline: 100
    // by 200 leaves 98 by 174.
    treeView.setBounds (1, 25, juce::jmax (0, getWidth() - 2), juce::jmax (0, getHeight() - 26));
}

void GUITreeEditor::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)   { updateTree(); }
void GUITreeEditor::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&)              { updateTree(); }
void GUITreeEditor::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int)       { updateTree(); }
void GUITreeEditor::valueTreeChildOrderChanged (juce::ValueTree&, int, int)               { updateTree(); }
// Reports that the shown node itself was moved or removed, which the child callbacks of its own
// subtree do not.
void GUITreeEditor::valueTreeParentChanged (juce::ValueTree&)                             { updateTree(); }

//==============================================================================
GUITreeEditor::GuiTreeItem::GuiTreeItem (MagicGUIBuilder& builderToUse, const juce::ValueTree& node)
    : builder (builderToUse), itemNode (node)
{
}

juce::String GUITreeEditor::GuiTreeItem::getRowText (const juce::ValueTree& node)
{
    auto text = node.getType().toString();
    const auto id = node.getProperty (IDs::id).toString();

    if (id.isNotEmpty())
        text << " (" << id << ")";

    // An empty caption still adds ": ", unlike an empty id. Type Slider, id "gain" and caption
    // "Gain" give "Slider (gain): Gain".
    if (node.hasProperty (IDs::caption))
        text << ": " << node.getProperty (IDs::caption).toString();

    return text;
}

bool GUITreeEditor::GuiTreeItem::mightContainSubItems()
{
    // Asks the node, not the rows, because a row that was not opened yet has no sub-rows but must
    // still offer to open.
    return itemNode.getNumChildren() > 0;
}

juce::String GUITreeEditor::GuiTreeItem::getUniqueName() const
{
    juce::String name;

    if (const auto* parentRow = getParentItem())
        name << parentRow->getUniqueName() << "|";

    name << itemNode.getType().toString();

    // The index tells siblings of one type apart. It is read on each call, so state saved after a
    // sibling was inserted already uses the new places and matches the rebuilt rows.
    const auto parentNode = itemNode.getParent();

    if (parentNode.isValid())
        name << "(" << parentNode.indexOf (itemNode) << ")";

    return name;
}

void GUITreeEditor::GuiTreeItem::itemOpennessChanged (bool isNowOpen)
{
    // Closing keeps the sub-rows, so reopening must not add them a second time.
    if (! isNowOpen || getNumSubItems() > 0)
        return;

    for (const auto& child : itemNode)
        addSubItem (new GuiTreeItem (builder, child));
}

void GUITreeEditor::GuiTreeItem::paintItem (juce::Graphics& g, int width, int height)
{
    if (isSelected())
        g.fillAll (ToolBoxColours::selection.withAlpha (static_cast<juce::uint8> (128)));

    g.setColour (ToolBoxColours::text);
    g.setFont (static_cast<float> (height) * 0.7f);
    g.drawText (getRowText (itemNode), 4, 0, juce::jmax (0, width - 4), height, juce::Justification::centredLeft, true);
}

void GUITreeEditor::GuiTreeItem::itemSelectionChanged (bool isNowSelected)
{
    // Deselection is not passed on, so clearing rows during a rebuild leaves the builder's
    // selected node as it was.
    if (isNowSelected)
        builder.setSelectedNode (itemNode);
}

juce::var GUITreeEditor::GuiTreeItem::getDragSourceDescription()
{
    return IDs::dragSelected;
}

bool GUITreeEditor::GuiTreeItem::isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails&)
{
    return itemNode.getType() == IDs::view;
}

void GUITreeEditor::GuiTreeItem::itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int insertIndex)
{
    // The drop rebuilds every row, this one included: nothing of it is touched afterwards.
    auto& editedBuilder = builder;
    // The copy refers to the same node and keeps it alive when this row and its itemNode are
    // deleted.
    const auto target = itemNode;
    LayoutEdits::drop (editedBuilder, details.description.toString(), target, insertIndex);
}

} // namespace vantor
