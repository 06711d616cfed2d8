#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

class MagicGUIBuilder;

/** The layout editor's tree of the layout: one row per node of the GUI tree's "View" and below. A
    row the user selects becomes the builder's selected node; the builder's selection is shown
    through setSelectedNode. Rows are dragged as the builder's selected node ("selected") and "View"
    rows take drops of rows and of palette entries (LayoutEdits::drop). Any change under the shown
    node rebuilds the rows, keeping the open rows (by their names), the scroll position and the row
    of the builder's selected node. Message thread only.
*/
class GUITreeEditor : public juce::Component,
                      public juce::ValueTree::Listener
{
public:
    /** Shows nothing until updateTree or setValueTree. */
    explicit GUITreeEditor (MagicGUIBuilder& builder);
    ~GUITreeEditor() override;

    /** Shows the "View" of the builder's GUI tree (nothing when it has none). */
    void updateTree();

    /** Shows a node and everything below it (nothing for an invalid tree), restoring the open rows
        and the scroll position of the rows shown before, and selecting the row of the builder's
        selected node (opening the rows down to it).
    */
    void setValueTree (const juce::ValueTree& node);

    /** Opens the rows down to a node below the shown one and selects its row, without telling the
        builder; an invalid node clears the selection. The shown node itself, and nodes outside it,
        change nothing.
    */
    void setSelectedNode (const juce::ValueTree& node);

    /** The node shown, or an invalid tree. */
    const juce::ValueTree& getValueTree() const noexcept    { return tree; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int oldIndex, int newIndex) override;
    void valueTreeParentChanged (juce::ValueTree& node) override;

    /** One row: a node, its sub-rows made when it is first opened. */
    class GuiTreeItem : public juce::TreeViewItem
    {
    public:
        GuiTreeItem (MagicGUIBuilder& builder, const juce::ValueTree& node);

        /** The row's text: the type, then " (id)" for a non-empty "id", then ": caption" when the node
            has a "caption" at all.
        */
        static juce::String getRowText (const juce::ValueTree& node);

        const juce::ValueTree& getNode() const noexcept   { return itemNode; }

        bool mightContainSubItems() override;

        /** The parent row's name, "|", the type and the index in the parent node: View(1)|Slider(2). */
        juce::String getUniqueName() const override;
        void itemOpennessChanged (bool isNowOpen) override;
        void paintItem (juce::Graphics& g, int width, int height) override;
        void itemSelectionChanged (bool isNowSelected) override;

        /** Always "selected": a row drags the builder's selected node. */
        juce::var getDragSourceDescription() override;

        /** Only "View" rows take drops. */
        bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details) override;
        void itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int insertIndex) override;

    private:
        MagicGUIBuilder& builder;
        juce::ValueTree itemNode;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuiTreeItem)
    };

    /** The row of a node, or null when it is not shown. Rows on the way are opened when asked to,
        else a closed row on the way means none.
    */
    GuiTreeItem* findRow (const juce::ValueTree& node, bool openOnTheWay);

private:
    MagicGUIBuilder& builder;
    juce::ValueTree tree;
    std::unique_ptr<GuiTreeItem> rootItem;
    juce::TreeView treeView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GUITreeEditor)
};

} // namespace vantor
