#pragma once

#include "vantor_LayoutEditBounds.h"
#include "vantor_OwnedModalWindows.h"
#include "../Layout/vantor_SettableProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

class MagicGUIBuilder;
class Stylesheet;

/** The tool box's panel that shows the properties of one node as rows and lets the user change them:
    a node of the layout ("View" or an element) or of the current style (a type entry, an id entry, a
    style class or a colour palette). A selector at the top jumps to any entry of the style and makes
    and deletes style classes; a field with "+" at the bottom adds entries to the current palette.

    Every change goes through the builder's undo manager. Names the user gives (classes, palette
    entries) and values typed into the editor's own rows are refused, with a message and without any
    change, when a saved layout holding them would not load again (LayoutEditBounds). Edits that
    change what a style class is (a new or deleted class, "recursive", "active", media ranges) refresh
    the stylesheet and restyle the layout at once. A node of the GUI tree that leaves it (deleted,
    its insertion undone, another layout loaded) is no longer shown, so no edit goes into a node the
    layout no longer holds. Message thread only.
*/
class PropertiesEditor : public juce::Component,
                         public LayoutEditBounds::RefusalListener,
                         private juce::ValueTree::Listener
{
public:
    /** What kind of node is edited, told by the stylesheet's predicates. */
    enum class NodeKind
    {
        nothing,
        layoutNode,
        typeEntry,
        idEntry,
        styleClass,
        palette
    };

    /** The selector's item ids: the base of each style section, plus the child's index. */
    enum SelectorIds
    {
        typeIds = 1000,
        nodeIds = 2000,
        classIds = 3000,
        paletteIds = 4000
    };

    /** Nothing is selected and no style is set. */
    explicit PropertiesEditor (MagicGUIBuilder& builder);
    ~PropertiesEditor() override;

    /** Shows the style's entries in the selector and follows its changes; a node that no longer
        belongs to the builder's GUI tree (a new layout was loaded) is no longer shown.
    */
    void setStyle (const juce::ValueTree& style);

    /** Shows the rows of a node (an invalid one shows "Nothing selected"). A node of the builder's
        GUI tree is shown until it leaves that tree.
    */
    void setNodeToEdit (const juce::ValueTree& node);

    /** The node whose rows are shown. */
    const juce::ValueTree& getNodeToEdit() const noexcept   { return editedNode; }

    /** Rebuilds the selector's menu from the style. */
    void refreshSelector();

    /** Opens the "New style class" dialog. */
    void showNewClassDialog();

    /** Deletes the style class and its mentions in the layout's "class" texts. */
    void deleteClass (const juce::String& name);

    /** Adds the name in the text field to the current palette (opaque silver) and shows the palette. */
    void addPaletteEntry();

    /** Called with the reason whenever an edit made here is refused; by default the reason is shown
        in an asynchronous message box.
    */
    std::function<void (const juce::String& reason)> onRefusal;

    /** Tells the user (or onRefusal) why an edit in this editor was refused. */
    void editWasRefused (LayoutEditBounds::Refusal refusal) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    /** The kind of a node for a stylesheet. */
    static NodeKind kindOf (const Stylesheet& stylesheet, const juce::ValueTree& node);

    /** The titles of the sections shown for a node of a kind and type, top to bottom: "Class" or
        "Node", "Decorator", "Item", the type section(s) ("View" and every element type for a class),
        "Container" for a "View" or a class. A palette and nothing have no titled section.
    */
    static juce::StringArray sectionTitlesFor (NodeKind kind, const juce::Identifier& type,
                                               const juce::StringArray& factoryNames);

    /** The selector's text for a node of a kind and type: "Class: ", "Type: " or "Node: " and the
        type, "Nothing selected", or "Editing node" for a layout node (a palette is shown by its item).
    */
    static juce::String selectorTextFor (NodeKind kind, const juce::Identifier& type);

    /** The rows of the "Decorator" section, which every node of the layout has, for a node. */
    static std::vector<SettableProperty> getDecoratorProperties (MagicGUIBuilder& builder, const juce::ValueTree& node);

    /** The rows of the "Item" section (its place in its container), which every node has. */
    static std::vector<SettableProperty> getItemProperties (MagicGUIBuilder& builder, const juce::ValueTree& node);

    /** The rows of the "Container" section, which a "View" and a style class have. */
    static std::vector<SettableProperty> getContainerProperties (MagicGUIBuilder& builder, const juce::ValueTree& node);

    /** The style entry a selector id stands for: the child of "Types", "Nodes", "Classes" or
        "Palettes" at the id's index; an invalid tree for any other id or a missing child.
    */
    static juce::ValueTree nodeForSelectorId (const juce::ValueTree& style, int selectorId);

    /** A typed class name as it is stored: ".", "&" and "$" become "-", "@" and blanks "_". */
    static juce::String classNameFromTyped (const juce::String& typed);

    /** True when a change below the style alters what a style class is, so the stylesheet's classes
        must be rebuilt: a child added to or removed from "Classes" or a class, or a change of a
        class's "recursive" or "active" or of a property of its "media" child.
    */
    static bool changeRebuildsClasses (const juce::ValueTree& style, const juce::ValueTree& changedTree,
                                       const juce::Identifier& property);

    /** The same for a child added to or removed from a tree below the style. */
    static bool childChangeRebuildsClasses (const juce::ValueTree& style, const juce::ValueTree& parentTree);

    //==============================================================================
    juce::ComboBox& getSelector() noexcept                  { return nodeSelect; }
    juce::PropertyPanel& getPropertyPanel() noexcept        { return properties; }
    juce::TextEditor& getPaletteEntryField() noexcept       { return newPaletteEntryName; }
    juce::TextButton& getAddPaletteEntryButton() noexcept   { return addPaletteEntryButton; }
    juce::AlertWindow* getNewClassDialog() const noexcept   { return newClassDialog.get(); }

    /** Ends the "New style class" dialog with its result (1 "Ok", 0 "Cancel"). */
    void newClassDialogFinished (int result);

private:
    class BoundedValueSource;
    class GuiTreeWatcher;

    void clearNodeNoLongerInLayout();

    void selectorChanged();

    /** Makes the selector show the edited node again, without telling anyone. */
    void showEditedNodeInSelector();
    juce::Value boundValue (const juce::ValueTree& node, const juce::Identifier& property, bool synchronous,
                            const juce::Identifier& childType = {});
    void refreshStylesheet();

    void addNodeSection();

    /** Appends a closed section with a row for each property of the table, in its order. */
    void addSectionFromTable (const juce::String& title, const std::vector<SettableProperty>& table);
    void addDecoratorSection();
    void addItemSection();
    void addTypeSection (const juce::Identifier& type);
    void addContainerSection();
    void addPaletteSection();

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;

    MagicGUIBuilder& builder;
    juce::UndoManager& undo;
    juce::ComboBox nodeSelect;
    juce::PropertyPanel properties;
    juce::TextEditor newPaletteEntryName;
    juce::TextButton addPaletteEntryButton { "+" };
    juce::ValueTree style;
    juce::ValueTree editedNode;
    bool editedNodeIsInGuiTree = false;
    std::unique_ptr<GuiTreeWatcher> guiTreeWatcher;
    std::unique_ptr<juce::AlertWindow> newClassDialog;

    // The refusal messages are the editor's own and close with it.
    OwnedModalWindows dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PropertiesEditor)
};

} // namespace vantor
